#include "Presentation/HomePage/Home/GetReady/GetReadyUI.h"

#include "Platform/Engine/Random.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Presentation/HomePage/Home/Cloud/CloudUI.h"
#include "Presentation/HomePage/Home/GetReady/QuestionIndicator.h"
#include "Presentation/HomePage/Home/SelectGameCategory/CategoryCard.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::GetReady {

void GetReadyUI::DeclareMessages(Platform::Engine::MessageTable& t) {
    Page::DeclareMessages(t);
    t.Add("OnAnimationEvent_End", &GetReadyUI::OnAnimationEvent_End);
}

void GetReadyUI::Awake() {
    if (clickButton && !click_.IsActive()) click_ = clickButton->onClick.AddListener([this] { OnPointerClick(); });
}

void GetReadyUI::Show(Core::Page::IPage* parent, const Domain::Enums::Category& category,
                      const std::vector<bool>& previousResults, std::function<void(bool)> onHide) {
    if (questionIndicator) {
        questionIndicator->gameObject()->SetActive(true);
        questionIndicator->Set(previousResults);
    }
    Arm(parent, previousResults.empty(), category, std::move(onHide));
}

void GetReadyUI::Show(Core::Page::IPage* parent, bool isFirst, const Domain::Enums::Category& category,
                      std::function<void(bool)> onHide) {
    if (questionIndicator) questionIndicator->gameObject()->SetActive(false);
    Arm(parent, isFirst, category, std::move(onHide));
}

void GetReadyUI::Arm(Core::Page::IPage* parent, bool isFirst, const Domain::Enums::Category& category,
                     std::function<void(bool)> onHide) {
    _onHide = std::move(onHide);
    _forciblyClosed = false;
    if (categoryCard) categoryCard->Set(category);
    if (gameObject()->activeSelf() && Page::isOpen()) SetGetReadyStatus();
    else Page::Open(parent);
    _isFirst = isFirst;
    if (readyText) readyText->SetText(isFirst ? "شروع رقابت" : "سوال بعدی");
    if (backgroundImage && !backgroundsSprites.empty())
        backgroundImage->sprite =
            backgroundsSprites[static_cast<std::size_t>(Platform::Engine::Random::Range(0, static_cast<int>(backgroundsSprites.size())))];
}

void GetReadyUI::OnOpen(bool initial) {
    if (!initial) return;
    gameObject()->SetActive(true);
    SetGetReadyStatus();
}

void GetReadyUI::SetGetReadyStatus() {
    if (foregroundCanvasGroup) {
        foregroundCanvasGroup->alpha = 1;
        foregroundCanvasGroup->gameObject()->rectTransform().localScale = {1, 1, 1};
    }
    status_ = GetReadyStatus::Waiting;
}

void GetReadyUI::OnPointerClick() {
    if (status_ != GetReadyStatus::Waiting) return;
    if (auto* cloud = links_.cloudUI.Get(); _isFirst && cloud) {
        // The wait ends once the clouds have closed over the screen.
        status_ = GetReadyStatus::Closing;
        cloud->PlayCloseAnimation([this] {
            status_ = GetReadyStatus::Closing;
            OnAnimationEvent_End();
        });
        return;
    }
    status_ = GetReadyStatus::Closing;
    OnAnimationEvent_End();
}

void GetReadyUI::ForceClose() {
    _forciblyClosed = true;
    status_ = GetReadyStatus::Closing;
    OnAnimationEvent_End();
}

void GetReadyUI::Hide() {
    status_ = GetReadyStatus::Closing;
    OnAnimationEvent_End();
}

void GetReadyUI::OnAnimationEvent_End() {
    status_ = GetReadyStatus::None;
    if (auto onHide = _onHide) onHide(_forciblyClosed);
}

void GetReadyUI::CloseQuery() {
    if (status_ != GetReadyStatus::None) return;
    AllowClose();
}

void GetReadyUI::OnClose() {
    gameObject()->SetActive(false);
    Page::OnClose();
}

GetReadyUI* GetReadyUI::Build(Platform::Engine::GameObject* parent) {
    using namespace Theme;
    auto* root = MakePanel("GetReadyUI", parent, Palette::header);
    root->SetActive(false);
    auto* background = root->GetComponent<Platform::UI::Image>();
    auto* tap = root->AddComponent<Platform::UI::Button>();
    tap->SetTargetGraphic(background);
    auto* foreground = Platform::Engine::GameObject::Create("Foreground", root);
    Stretch(*foreground);
    auto* group = foreground->AddComponent<Platform::UI::CanvasGroup>();
    group->blocksRaycasts = false;  // the whole page is the tap area
    auto* card = SelectGameCategory::CategoryCard::Build(foreground, "CategoryCard", /*pressable=*/false);
    PlaceAt(*card->gameObject(), {0, 300}, {820, 360});
    card->backgroundColor(Palette::primary);
    auto* lights = Platform::Engine::GameObject::Create("QuestionIndicator", foreground);
    PlaceAt(*lights, {0, -80}, {420, 100});
    auto* indicator = lights->AddComponent<QuestionIndicator>();
    for (int i = 0; i < 3; ++i) {
        // Right to left: the first question's light is the rightmost.
        auto* light = QuestionLight::Build(lights, "Light" + std::to_string(i));
        PlaceAt(*light->gameObject(), {130.0f - static_cast<float>(i) * 130.0f, 0}, {90, 90});
        indicator->questionLights.push_back(light);
    }
    auto* ready = MakeLabel("ReadyText", foreground, "شروع رقابت", FontSize::headline, Palette::onHeader,
                            Platform::UI::TextAlignment::Center);
    PlaceAt(*ready->gameObject(), {0, -320}, {900, 120});
    auto* hint = MakeLabel("Hint", foreground, "برای ادامه ضربه بزن", FontSize::body, Palette::onHeader,
                           Platform::UI::TextAlignment::Center);
    PlaceAt(*hint->gameObject(), {0, -450}, {900, 80});

    auto* page = root->AddComponent<GetReadyUI>();
    page->categoryCard = card;
    page->clickButton = tap;
    page->foregroundCanvasGroup = group;
    page->questionIndicator = indicator;
    page->readyText = ready;
    page->backgroundImage = background;
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Home::GetReady
