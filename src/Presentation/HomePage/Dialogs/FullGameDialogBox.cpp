#include "Presentation/HomePage/Dialogs/FullGameDialogBox.h"

#include "Presentation/Audio/AudioPlayer.h"

namespace Palquin::Presentation::HomePage::Dialogs {

FullGameDialogBox* FullGameDialogBox::Open(const std::string& title, const std::string& message, int flags) {
    SetTitle(title);
    SetMessage(message);
    buttonFlags(flags);
    DialogBox::Open();
    return this;
}

FullGameDialogBox* FullGameDialogBox::SetButtons(int flags) {
    buttonFlags(flags);
    return this;
}

void FullGameDialogBox::buttonFlags(int value) {
    _buttonFlags = value;
    if (unlimitedButton) unlimitedButton->gameObject()->SetActive((value & BTN_UNLIMITED_GAME) != 0);
    if (singleGameButton) singleGameButton->gameObject()->SetActive((value & BTN_SINGLE_GAME) != 0);
    if (cancelButton) cancelButton->gameObject()->SetActive((value & BTN_CANCEL) != 0);
}

void FullGameDialogBox::OnButtonClick(Platform::UI::Button* sender) {
    if (auto* player = Audio::AudioPlayer::instance()) player->Play("AudioClick");
    selectedButton = BTN_NONE;
    if (sender && sender == unlimitedButton) selectedButton = BTN_UNLIMITED_GAME;
    else if (sender && sender == singleGameButton) selectedButton = BTN_SINGLE_GAME;
    else if (sender && sender == cancelButton) selectedButton = BTN_CANCEL;
    Close();
}

void FullGameDialogBox::Escape() {
    EnsureCreated();
    if ((_buttonFlags & BTN_CANCEL) == 0) return;
    DialogBox::Escape();
    OnButtonClick(cancelButton);
}

void FullGameDialogBox::OnCreate() {
    DialogBox::OnCreate();
    for (auto* button : {unlimitedButton, cancelButton, singleGameButton})
        if (button) Keep(button->onClick.AddListener([this, button] { OnButtonClick(button); }));
}

}  // namespace Palquin::Presentation::HomePage::Dialogs
