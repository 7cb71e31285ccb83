#include "Presentation/HomePage/Home/SelectGameCategory/SelectGameCategoryUI.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "Platform/Animation/Animator.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Text.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::SelectGameCategory {

using Domain::Enums::Category;
using ServiceRunners::RetryMode;

void SelectGameCategoryUI::InjectServices(ServiceRunners::ServiceRunner& serviceRunner,
                                          Services::IGameHelperService& gameHelperService,
                                          Services::IAccountService& accountService,
                                          Services::IStartupService& startupService,
                                          Applications::IApplicationService& applicationService) {
    _serviceRunner = &serviceRunner;
    _gameHelperService = &gameHelperService;
    _accountService = &accountService;
    _startupService = &startupService;
    _applicationService = &applicationService;
}

void SelectGameCategoryUI::DeclareMessages(Platform::Engine::MessageTable& t) {
    Page::DeclareMessages(t);
    t.Add("OnAnimationEvent_EndShow", &SelectGameCategoryUI::OnAnimationEvent_EndShow);
    t.Add("OnAnimationEvent_EndHide", &SelectGameCategoryUI::OnAnimationEvent_EndHide);
}

void SelectGameCategoryUI::Awake() {
    if (renewButton)
        clicks_.push_back(renewButton->onClick.AddListener([this] {
            RenewButton_OnClick();
            Audio::PlaySound("AudioClick");
        }));
    if (helpButton)
        clicks_.push_back(helpButton->onClick.AddListener([this] {
            OnCategoryHelpSelected();
            Audio::PlaySound("AudioClick");
        }));
    _animator = gameObject()->GetComponent<Platform::Animation::Animator>();
    IsAnimating = false;
    IsRenewing = false;
    if (round()) UpdateCategoryCards();
}

Domain::Games::GameRound* SelectGameCategoryUI::round() const {
    if (!_game || !roundNumber_) return nullptr;
    for (auto& r : _game->rounds)
        if (r.roundNumber == *roundNumber_) return &r;
    return nullptr;
}

void SelectGameCategoryUI::Open(Core::Page::IPage* parent, Services::GamePtr game,
                                const Domain::Games::GameRound& round) {
    _game = std::move(game);
    roundNumber_ = round.roundNumber;
    Page::Open(parent);
}

void SelectGameCategoryUI::OnOpen(bool initial) {
    if (!initial) return;
    gameObject()->SetActive(true);
    UpdateRenewButton();
    UpdateCategoryCards();
}

void SelectGameCategoryUI::CloseQuery() {
    if (IsAnimating || IsRenewing) return;
    AllowClose();
}

void SelectGameCategoryUI::OnClose() {
    gameObject()->SetActive(false);
    Page::OnClose();
}

void SelectGameCategoryUI::UpdateCategoryCards() {
    auto* r = round();
    if (!r) return;
    if (r->GetSelectedCategory())
        throw std::invalid_argument("The category has been selected currently. You can't renew categories");
    const std::size_t dealt = std::min(r->categories.size(), categoryCards.size());
    for (std::size_t i = 0; i < dealt; ++i)
        if (categoryCards[i])
            categoryCards[i]->Set(r->categories[i], [this](const Category& c) { OnCategorySelected(c); });
    if (_animator) _animator->SetTrigger("DrawCards");
}

void SelectGameCategoryUI::OnCategorySelected(const Category& category) {
    if (onCategorySelected) onCategorySelected(category);
}

std::int32_t SelectGameCategoryUI::price() const {
    const auto& data = _startupService ? _startupService->gameData() : nullptr;
    return data ? data->settings.changeCategoriesCoins : 0;
}

void SelectGameCategoryUI::UpdateRenewButton() {
    const std::int32_t cost = price();
    const auto* account = _accountService ? _accountService->data() : nullptr;
    if (renewButton) renewButton->SetInteractable(account && account->coins() >= cost);
    if (renewPriceText) renewPriceText->SetText(std::to_string(cost));
}

void SelectGameCategoryUI::RenewButton_OnClick() {
    const auto* account = _accountService ? _accountService->data() : nullptr;
    if (!account || account->coins() < price()) throw std::logic_error("Insufficient amount of coins");
    Renew();
}

void SelectGameCategoryUI::Renew() {
    auto* r = round();
    if (!r || !_serviceRunner || !_gameHelperService) return;
    using Output = std::optional<std::vector<Services::Models::Games::ChangeCategoriesServiceOutput>>;
    ServiceRunners::RunScreenCall<Output>(
        *_serviceRunner, this, false,
        [this, r](auto callback) { return _gameHelperService->ChangeCategories(_game, *r, std::move(callback)); },
        [this](const Services::Infrastructure::ServiceResponse<Output>& response) {
            if (response.isHandled) return;
            if (response.isSucceeded) {
                if (_animator) _animator->SetTrigger("Renew");
                IsAnimating = false;
                IsRenewing = false;
                UpdateCategoryCards();
                UpdateRenewButton();
                return;
            }
            auto prompt = _serviceRunner->Prompt(response, RetryMode::RetryOrQuit);
            const bool unreachable = response.isInternetNotReachable;
            prompt->onRetry = [this, unreachable] {
                if (unreachable) Renew();
                else if (_applicationService) _applicationService->Restart();
            };
            prompt->onQuit = [this] {
                if (_applicationService) _applicationService->Quit();
            };
        });
}

void SelectGameCategoryUI::OnAnimationEvent_EndShow() {
    IsAnimating = false;
    IsRenewing = false;
}

void SelectGameCategoryUI::OnAnimationEvent_EndHide() {
    IsAnimating = false;
    if (IsRenewing) UpdateCategoryCards();
}

void SelectGameCategoryUI::OnCategoryHelpSelected() {
    if (openQuestionTutorial) openQuestionTutorial(this);
}

SelectGameCategoryUI* SelectGameCategoryUI::Build(Platform::Engine::GameObject* parent) {
    using namespace Theme;
    auto* root = MakePanel("SelectGameCategoryUI", parent, Palette::background);
    root->SetActive(false);
    auto* title = MakeLabel("Title", root, "موضوع این دور رو انتخاب کن", Styles::titleText);
    title->SetAlignment(Platform::UI::TextAlignment::Center);
    PlaceTop(*title->gameObject(), 160, 80);
    std::vector<CategoryCard*> cards;
    for (int i = 0; i < 3; ++i) {
        auto* card = CategoryCard::Build(root, "CategoryCard" + std::to_string(i), /*pressable=*/true);
        PlaceAt(*card->gameObject(), {0, 420.0f - static_cast<float>(i) * 330.0f}, {820, 280});
        cards.push_back(card);
    }
    auto* renew = MakeButton("RenewButton", root, "", Styles::secondaryButton);
    PlaceAt(*renew->gameObject(), {180, -640}, {520, Size::buttonHeight});
    auto* renewCaption = MakeLabel("Label", renew->gameObject(), "موضوع‌های تازه", FontSize::button, Palette::onSecondary);
    Stretch(*renewCaption->gameObject(), Spacing::medium);
    auto* priceText = MakeLabel("Price", renew->gameObject(), "0", FontSize::button, Palette::onSecondary,
                                Platform::UI::TextAlignment::Left);
    Stretch(*priceText->gameObject(), Spacing::medium);
    auto* help = MakeButton("HelpButton", root, "راهنما", Styles::secondaryButton);
    PlaceAt(*help->gameObject(), {-300, -640}, {280, Size::buttonHeight});

    auto controller = std::make_shared<Platform::Animation::AnimatorController>();
    controller->AddState("Idle");
    controller->AddClip({"DrawCards", 0.4f, false, {{0.4f, "OnAnimationEvent_EndShow"}}});
    controller->AddClip({"Renew", 0.6f, false, {{0.3f, "OnAnimationEvent_EndHide"}, {0.6f, "OnAnimationEvent_EndShow"}}});
    controller->AddState("DrawCards", "DrawCards").AddState("Renew", "Renew");
    controller->AddTrigger("DrawCards").AddTrigger("Renew");
    controller->AddTransition("", "DrawCards").If("DrawCards").ToSelf();
    controller->AddTransition("", "Renew").If("Renew").ToSelf();
    controller->AddTransition("DrawCards", "Idle").ExitTime(1.0f);
    controller->AddTransition("Renew", "Idle").ExitTime(1.0f);
    root->AddComponent<Platform::Animation::Animator>()->SetController(controller);

    auto* page = root->AddComponent<SelectGameCategoryUI>();
    page->categoryCards = cards;
    page->renewButton = renew;
    page->helpButton = help;
    page->renewPriceText = priceText;
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Home::SelectGameCategory
