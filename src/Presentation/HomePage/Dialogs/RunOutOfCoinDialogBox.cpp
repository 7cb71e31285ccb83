#include "Presentation/HomePage/Dialogs/RunOutOfCoinDialogBox.h"

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Dialogs {

using Platform::Engine::GameObject;
using Platform::Engine::Weak;

void RunOutOfCoinDialogBox::OnCreate() {
    DialogBox::OnCreate();
    Weak<RunOutOfCoinDialogBox> self(this);
    for (auto* b : {buyButton.Get(), adsButton.Get(), cancelButton.Get()}) {
        if (!b) continue;
        Keep(b->onClick.AddListener([self, b = Weak<Platform::UI::Button>(b)] {
            if (auto* box = self.Get()) box->OnButtonClick(b.Get());
        }));
    }
}

void RunOutOfCoinDialogBox::OnButtonClick(Platform::UI::Button* sender) {
    if (auto* player = Audio::AudioPlayer::instance()) player->Play("AudioClick");
    selectedButton_ = sender && sender == buyButton.Get()      ? BTN_BUY
                      : sender && sender == adsButton.Get()    ? BTN_ADS
                      : sender && sender == cancelButton.Get() ? BTN_CANCEL
                                                               : BTN_NONE;
    Close();
}

void RunOutOfCoinDialogBox::Escape() {
    DialogBox::Escape();
    OnButtonClick(cancelButton.Get());
}

namespace {

using namespace Theme;

GameObject* BuildTemplate(GameObject* parent) {
    constexpr float formHeight = 760;
    auto [root, form, title] = MakeDialogFrame(RunOutOfCoinDialogBox::templateName, parent, formHeight, "سکه کافی نداری");
    auto* message = MakeLabel("Message", form, "می‌تونی سکه بخری یا با دیدن ویدیو سکه بگیری", Styles::bodyText);
    message->SetAlignment(Platform::UI::TextAlignment::Center);
    PlaceTop(*message->gameObject(), 150, 150);
    const ButtonStyle wide{Styles::primaryButton.background, Styles::primaryButton.label, FontSize::button, 700, 110,
                           Radius::pill};
    const ButtonStyle second{Styles::secondaryButton.background, Styles::secondaryButton.label, FontSize::button, 700,
                             110, Radius::pill};
    auto* buy = MakeButtonFromBottom("Buy", form, "خرید سکه", wide, 300);
    auto* ads = MakeButtonFromBottom("Ads", form, "دیدن ویدیو", second, 170);
    auto* cancel = MakeButtonFromBottom("Cancel", form, "بستن", second, 40);
    auto* box = root->AddComponent<RunOutOfCoinDialogBox>();
    box->form = form;
    box->titleText = title;
    box->messageText = message;
    box->buyButton = buy;
    box->adsButton = ads;
    box->cancelButton = cancel;
    return root;
}

}  // namespace

void RunOutOfCoinDialogBox::Register(Core::Dialogs::DialogBoxManager& manager) {
    manager.AddTemplate(templateName, BuildTemplate);
}

}  // namespace Palquin::Presentation::HomePage::Dialogs
