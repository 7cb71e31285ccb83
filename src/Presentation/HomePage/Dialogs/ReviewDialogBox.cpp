#include "Presentation/HomePage/Dialogs/ReviewDialogBox.h"

#include <utility>

#include "Core/Utils/StringUtils.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/InputField.h"
#include "Platform/UI/ShineEffect.h"
#include "Platform/UI/Text.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/ServiceRunners/RetryOrRestart.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/Theme/Theme.h"
#include "Services/ISupportService.h"
#include "Services/Markets/IMarketService.h"

namespace Palquin::Presentation::HomePage::Dialogs {

using Core::Dialogs::DialogBox;
using Platform::Engine::GameObject;
using Platform::Engine::Weak;
using ServiceRunners::RetryMode;
using Services::Infrastructure::ServiceResponse;

namespace {
void PlayClick() {
    if (auto* player = Audio::AudioPlayer::instance()) player->Play("AudioClick");
}
}  // namespace

// ---- one star

void ReviewStar::Awake() {
    if (auto* b = button.Get())
        press_ = b->onClick.AddListener([this] {
            selected(!selected());
            onClick.Raise();
            PlayClick();
        });
}

bool ReviewStar::selected() const {
    auto* picture = image.Get();
    return picture && starOnSprite && picture->sprite == starOnSprite;
}

void ReviewStar::selected(bool value) {
    if (!enabled()) return;
    auto* picture = image.Get();
    if (!picture) return;
    picture->sprite = value ? starOnSprite : starOffSprite;
    // The sprites are flat here: the colour tells a lit star from a dark one.
    picture->color = value ? Theme::Palette::accent : Theme::Palette::divider;
    if (auto* effect = shine.Get()) {
        if (value)
            effect->Play();
        else
            effect->Stop();
    }
}

// ---- the dialog

void ReviewDialogBox::InjectServices(ServiceRunners::ServiceRunner& serviceRunner,
                                     Services::ISupportService& supportService,
                                     Services::Markets::IMarketService& marketService,
                                     Applications::IApplicationService& applicationService) {
    _serviceRunner = &serviceRunner;
    supportService_ = &supportService;
    marketService_ = &marketService;
    _applicationService = &applicationService;
}

void ReviewDialogBox::OnCreate() {
    DialogBox::OnCreate();
    if (auto* b = submitButton.Get()) b->gameObject()->SetActive(false);
    if (auto* f = reviewInputField.Get()) f->gameObject()->SetActive(false);
    Weak<ReviewDialogBox> self(this);
    for (auto* b : {submitButton.Get(), cancelButton.Get()}) {
        if (!b) continue;
        Keep(b->onClick.AddListener([self, b = Weak<Platform::UI::Button>(b)] {
            if (auto* box = self.Get()) box->OnButtonClick(b.Get());
        }));
    }
    for (int i = 0; i < static_cast<int>(stars.size()); ++i) {
        if (auto* star = stars[i].Get())
            Keep(star->onClick.AddListener([self, i] {
                if (auto* box = self.Get()) box->OnClickStar(i);
            }));
    }
}

ReviewDialogBox* ReviewDialogBox::Open() {
    buttonFlags(BTN_ALL_BUTTONS);
    DialogBox::Open();
    return this;
}

ReviewDialogBox* ReviewDialogBox::SetButtons(int flags) {
    buttonFlags(flags);
    return this;
}

void ReviewDialogBox::buttonFlags(int flags) {
    buttonFlags_ = flags;
    if (auto* b = cancelButton.Get()) b->gameObject()->SetActive((flags & BTN_CANCEL) != 0);
}

std::optional<std::string> ReviewDialogBox::Review() const {
    auto* field = reviewInputField.Get();
    if (!field) return std::nullopt;
    auto text = Core::Utils::StringUtils::StripSurrogatePairs(field->text());
    if (!text || text->empty()) return std::nullopt;
    return text;
}

int ReviewDialogBox::selectedStar() const {
    for (int i = static_cast<int>(stars.size()) - 1; i >= 0; --i)
        if (auto* star = stars[i].Get(); star && star->selected()) return i;
    return 0;
}

void ReviewDialogBox::OnClickStar(int index) {
    for (int i = 0; i < static_cast<int>(stars.size()); ++i)
        if (auto* star = stars[i].Get()) star->selected(i <= index);
    if (auto* f = reviewInputField.Get()) f->gameObject()->SetActive(index < 3);
    if (auto* b = submitButton.Get()) b->gameObject()->SetActive(true);
}

void ReviewDialogBox::OnButtonClick(Platform::UI::Button* sender) {
    PlayClick();
    if (sender && sender == submitButton.Get()) {
        selectedButton_ = BTN_SUBMIT;
        onSubmitButtonClick.Raise();
        Weak<ReviewDialogBox> self(this);
        Submit([self] {
            if (auto* box = self.Get()) box->onSubmitDone.Raise();
        });
    } else if (sender && sender == cancelButton.Get()) {
        selectedButton_ = BTN_CANCEL;
        Close();
    } else {
        selectedButton_ = BTN_NONE;
    }
}

void ReviewDialogBox::Submit(std::function<void()> onDone) {
    if (!_serviceRunner || !supportService_) return;
    const int count = selectedStar() + 1;
    Platform::Engine::Debug::Log("Review stars: " + std::to_string(count));
    const std::string text = Review().value_or(std::string());
    ServiceRunners::RunScreenCall<void>(
        *_serviceRunner, this, false,
        [this, text, count](auto callback) { return supportService_->Rate(text, count, std::move(callback)); },
        [self = Weak<ReviewDialogBox>(this), onDone = std::move(onDone)](const ServiceResponse<>& r) {
            auto* box = self.Get();
            if (!box || r.isHandled) return;
            if (r.isSucceeded) {
                if (box->selectedStar() > 2 && box->marketService_) box->marketService_->ShowReviewDialogBox();
                if (onDone) box->AddCloseHandler([onDone](DialogBox*) { onDone(); });
                box->Close();
                return;
            }
            auto prompt = box->_serviceRunner->Prompt(r, RetryMode::RetryOrQuit);
            ServiceRunners::RetryOrRestart(*prompt, r.isInternetNotReachable, box->_applicationService,
                                           [self, onDone] {
                                               if (auto* again = self.Get()) again->Submit(onDone);
                                           });
        });
}

void ReviewDialogBox::Escape() {
    if ((buttonFlags_ & BTN_CANCEL) == 0) return;
    DialogBox::Escape();
    OnButtonClick(cancelButton.Get());
}

// ---- the dialog's tree

namespace {

using namespace Theme;

constexpr float formHeight = 1000;
constexpr int starCount = 5;
constexpr float starSize = 130;

GameObject* BuildTemplate(GameObject* parent) {
    auto* root = GameObject::Create(ReviewDialogBox::templateName, parent, /*active=*/false);
    Stretch(*root);
    root->AddComponent<Platform::UI::Image>()->color = Palette::dim;
    auto* form = MakeCard("Form", root);
    PlaceAt(*form, {0, 0}, {Size::dialogWidth, formHeight});
    auto* title = MakeLabel("Title", form, "به پالکین امتیاز بده", Styles::titleText);
    title->SetAlignment(Platform::UI::TextAlignment::Center);
    PlaceTop(*title->gameObject(), 90, Spacing::medium);
    auto* message = MakeLabel("Message", form, "از بازی راضی هستی؟ با ستاره‌ها بگو", Styles::bodyText);
    message->SetAlignment(Platform::UI::TextAlignment::Center);
    PlaceTop(*message->gameObject(), 80, 130);

    auto* box = root->AddComponent<ReviewDialogBox>();
    // Right to left: the first star stands on the right.
    const auto off = Platform::UI::Sprite::Create("StarOff", {starSize, starSize});
    const auto on = Platform::UI::Sprite::Create("StarOn", {starSize, starSize});
    for (int i = 0; i < starCount; ++i) {
        auto* object = GameObject::Create("Star" + std::to_string(i + 1), form);
        PlaceAt(*object, {(2 - i) * (starSize + 30), 180}, {starSize, starSize});
        auto* image = object->AddComponent<Platform::UI::Image>();
        image->sprite = off;
        image->color = Palette::divider;
        image->cornerRadius = starSize / 2;
        auto* button = object->AddComponent<Platform::UI::Button>();
        button->targetGraphic = image;
        auto* shine = object->AddComponent<Platform::UI::ShineEffect>();
        auto* star = object->AddComponent<ReviewStar>();
        star->starOffSprite = off;
        star->starOnSprite = on;
        star->image = image;
        star->button = button;
        star->shine = shine;
        box->stars.push_back(star);
    }

    auto* fieldPlace = GameObject::Create("ReviewPlace", form);
    PlaceTop(*fieldPlace, 200, 500);
    fieldPlace->rectTransform().sizeDelta.x = -2 * Spacing::page;
    auto* field = MakeInputField("ReviewInput", fieldPlace);
    if (auto* hint = dynamic_cast<Platform::UI::Text*>(field->placeholder.Get())) hint->SetText("چه چیزی باید بهتر شود؟");

    const ButtonStyle wide{Styles::primaryButton.background, Styles::primaryButton.label, FontSize::button, 700, 110,
                           Radius::pill};
    const ButtonStyle second{Styles::secondaryButton.background, Styles::secondaryButton.label, FontSize::button, 700,
                             110, Radius::pill};
    auto* submit = MakeButtonFromBottom("Submit", form, "ثبت امتیاز", wide, 170);
    auto* cancel = MakeButtonFromBottom("Cancel", form, "بستن", second, 40);

    box->form = form;
    box->titleText = title;
    box->cancelButton = cancel;
    box->submitButton = submit;
    box->reviewInputField = field;
    return root;
}

}  // namespace

void ReviewDialogBox::Register(Core::Dialogs::DialogBoxManager& manager) {
    manager.AddTemplate(templateName, BuildTemplate);
}

}  // namespace Palquin::Presentation::HomePage::Dialogs
