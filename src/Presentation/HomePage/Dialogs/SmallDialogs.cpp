#include "Presentation/HomePage/Dialogs/SmallDialogs.h"

#include <string>

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/Theme/Theme.h"
#include "Presentation/Utilities/CountdownText.h"
#include "Services/IVideoService.h"
#include "Services/Infrastructure/ServerTime.h"

namespace Palquin::Presentation::HomePage::Dialogs {

using namespace Theme;
using Platform::Engine::GameObject;
using Platform::Engine::Weak;

// ---- out of videos

void RunOutOfVideoDialogBox::InjectServices(Services::IVideoService& videoService) { videoService_ = &videoService; }

void RunOutOfVideoDialogBox::OnCreate() {
    DialogBox::OnCreate();
    Weak<RunOutOfVideoDialogBox> self(this);
    for (auto* b : {okButton.Get(), cancelButton.Get()}) {
        if (!b) continue;
        Keep(b->onClick.AddListener([self, b = Weak<Platform::UI::Button>(b)] {
            if (auto* box = self.Get()) box->OnButtonClick(b.Get());
        }));
    }
}

void RunOutOfVideoDialogBox::OnButtonClick(Platform::UI::Button* sender) {
    if (auto* player = Audio::AudioPlayer::instance()) player->Play("AudioClick");
    selectedButton_ = sender && sender == okButton.Get()       ? BTN_OK
                      : sender && sender == cancelButton.Get() ? BTN_CANCEL
                                                               : BTN_NONE;
    Close();
}

void RunOutOfVideoDialogBox::Escape() {
    DialogBox::Escape();
    OnButtonClick(cancelButton.Get());
}

void RunOutOfVideoDialogBox::Update() { UpdateCooldownTimer(); }

void RunOutOfVideoDialogBox::UpdateCooldownTimer() {
    const auto next = videoService_ ? videoService_->nextVideoAdValidTime() : std::nullopt;
    if (!next) {
        if (cooldownTimerContainer) cooldownTimerContainer->SetActive(false);
        return;
    }
    const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(
        *next >= Services::Infrastructure::ServerTime::now() ? *next - Services::Infrastructure::ServerTime::now()
                                                             : -(Services::Infrastructure::ServerTime::now() - *next));
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(remaining).count();
    if (cooldownTimerContainer) cooldownTimerContainer->SetActive(minutes > 0);
    if (remaining.count() < 0) return;
    if (cooldownTimerText) cooldownTimerText->SetText(Utilities::CountdownText(remaining, " تا نمایش ویدیوی دیگر"));
}

// ---- new challenge

void NewChallengeDialogBox::OnCreate() {
    DialogBox::OnCreate();
    Weak<NewChallengeDialogBox> self(this);
    auto wire = [this, self](Platform::UI::Button* b, void (NewChallengeDialogBox::*action)()) {
        if (!b) return;
        Keep(b->onClick.AddListener([self, action] {
            if (auto* box = self.Get()) (box->*action)();
        }));
    };
    wire(increaseButton.Get(), &NewChallengeDialogBox::IncreaseButton);
    wire(decreaseButton.Get(), &NewChallengeDialogBox::DecreaseButton);
    wire(newChallengeButton.Get(), &NewChallengeDialogBox::NewChallenge);
    if (auto* cancel = cancelButton.Get())
        Keep(cancel->onClick.AddListener([self] {
            if (auto* box = self.Get()) box->Close();
        }));
    numberOfPlayers(4);
}

void NewChallengeDialogBox::numberOfPlayers(int value) {
    numberOfPlayers_ = value;
    if (auto* t = numberOfPlayersText.Get()) t->SetText(std::to_string(value));
    price(value * 100);
}

void NewChallengeDialogBox::price(int value) {
    price_ = value;
    if (auto* t = priceText.Get()) t->SetText(std::to_string(value));
}

void NewChallengeDialogBox::IncreaseButton() {
    if (numberOfPlayers_ < 20) numberOfPlayers(numberOfPlayers_ + 1);
}

void NewChallengeDialogBox::DecreaseButton() {
    if (numberOfPlayers_ > 2) numberOfPlayers(numberOfPlayers_ - 1);
}

void NewChallengeDialogBox::NewChallenge() {
    Weak<NewChallengeDialogBox> self(this);
    AddCloseHandler([self](Core::Dialogs::DialogBox*) {
        if (auto* box = self.Get()) box->onNewChallenge.Raise();
    });
    Close();
}

// The back key marks the dialog as escaping and leaves it open.
void NewChallengeDialogBox::Escape() { DialogBox::Escape(); }

// ---- the templates

namespace {

const ButtonStyle wide{Palette::primary, Palette::onPrimary, FontSize::button, 700, 110, Radius::pill};
const ButtonStyle second{Palette::secondary, Palette::onSecondary, FontSize::button, 700, 110, Radius::pill};

GameObject* BuildOutOfVideos(GameObject* parent) {
    auto [root, form, title] = MakeDialogFrame(RunOutOfVideoDialogBox::templateName, parent, 640, "ویدیو تمام شد");
    auto* message = MakeLabel("Message", form, "فعلا ویدیویی برای نمایش نیست", Styles::bodyText);
    message->SetAlignment(Platform::UI::TextAlignment::Center);
    PlaceTop(*message->gameObject(), 80, 130);
    auto* timer = MakePanel("Cooldown", form, Palette::secondary, Radius::small);
    PlaceTop(*timer, 80, 230);
    timer->rectTransform().sizeDelta.x = -2 * Spacing::large;
    auto* text = MakeLabel("Text", timer, "", FontSize::caption, Palette::onSecondary, Platform::UI::TextAlignment::Center);
    Stretch(*text->gameObject());
    auto* ok = MakeButtonFromBottom("Ok", form, "باشه", wide, 170);
    auto* cancel = MakeButtonFromBottom("Cancel", form, "بستن", second, 40);
    auto* box = root->AddComponent<RunOutOfVideoDialogBox>();
    box->form = form;
    box->messageText = message;
    box->okButton = ok;
    box->cancelButton = cancel;
    box->cooldownTimerContainer = timer;
    box->cooldownTimerText = text;
    return root;
}

GameObject* BuildNewChallenge(GameObject* parent) {
    auto [root, form, title] = MakeDialogFrame(NewChallengeDialogBox::templateName, parent, 720, "رقابت تازه");
    auto* row = GameObject::Create("Players", form);
    PlaceTop(*row, 120, 150);
    const ButtonStyle step{Palette::secondary, Palette::onSecondary, FontSize::title, 110, 110, Radius::pill};
    auto* plusPlace = GameObject::Create("IncreasePlace", row);
    PlaceAt(*plusPlace, {220, 0}, {step.width, step.height});
    auto* plus = MakeButton("Increase", plusPlace, "+", step);
    auto* minusPlace = GameObject::Create("DecreasePlace", row);
    PlaceAt(*minusPlace, {-220, 0}, {step.width, step.height});
    auto* minus = MakeButton("Decrease", minusPlace, "−", step);
    auto* count = MakeLabel("Count", row, "", FontSize::headline, Palette::text, Platform::UI::TextAlignment::Center);
    PlaceAt(*count->gameObject(), {0, 0}, {240, 110});
    auto* price = MakeLabel("Price", form, "", FontSize::title, Palette::text, Platform::UI::TextAlignment::Center);
    PlaceTop(*price->gameObject(), 80, 300);
    auto* start = MakeButtonFromBottom("NewChallenge", form, "شروع", wide, 170);
    auto* cancel = MakeButtonFromBottom("Cancel", form, "بستن", second, 40);
    auto* box = root->AddComponent<NewChallengeDialogBox>();
    box->form = form;
    box->newChallengeButton = start;
    box->cancelButton = cancel;
    box->increaseButton = plus;
    box->decreaseButton = minus;
    box->numberOfPlayersText = count;
    box->priceText = price;
    return root;
}

}  // namespace

void RunOutOfVideoDialogBox::Register(Core::Dialogs::DialogBoxManager& manager) {
    manager.AddTemplate(templateName, BuildOutOfVideos);
}

void NewChallengeDialogBox::Register(Core::Dialogs::DialogBoxManager& manager) {
    manager.AddTemplate(templateName, BuildNewChallenge);
}

}  // namespace Palquin::Presentation::HomePage::Dialogs
