#pragma once

// The ways out offered when the player already runs as many matches as the
// server allows: unlimited play for some hours (flag 1), one extra match
// (flag 2), or nothing (cancel, flag 4). The caller reads `selectedButton`
// when the dialog closes. The back key acts as cancel, and only while the
// cancel button is offered.
//
//   auto* box = DialogBoxManager::Get<FullGameDialogBox>("FullGameDialogBox");
//   box->AddCloseHandler([](DialogBox* d) { if (static_cast<FullGameDialogBox*>(d)->selectedButton == 2) ...; });
//   box->Open("رقابت", message, FullGameDialogBox::BTN_ALL_BUTTONS);
//
// Main thread only.

#include <string>

#include "Core/Dialogs/DialogBox.h"
#include "Platform/UI/Button.h"

namespace Palquin::Presentation::HomePage::Dialogs {

class FullGameDialogBox : public Core::Dialogs::DialogBox {
public:
    static constexpr const char* templateName = "FullGameDialogBox";
    static constexpr int BTN_NONE = 0;
    static constexpr int BTN_UNLIMITED_GAME = 1;
    static constexpr int BTN_SINGLE_GAME = 2;
    static constexpr int BTN_CANCEL = 4;
    static constexpr int BTN_ALL_BUTTONS = 7;

    int selectedButton = BTN_NONE;
    Platform::UI::Button* unlimitedButton = nullptr;
    Platform::UI::Button* cancelButton = nullptr;
    Platform::UI::Button* singleGameButton = nullptr;

    using DialogBox::Open;
    FullGameDialogBox* Open(const std::string& title, const std::string& message, int buttonFlags);
    FullGameDialogBox* SetButtons(int buttonFlags);
    int buttonFlags() const { return _buttonFlags; }
    void buttonFlags(int value);
    void OnButtonClick(Platform::UI::Button* sender);
    void Escape() override;

protected:
    void OnCreate() override;

private:
    int _buttonFlags = BTN_NONE;
};

}  // namespace Palquin::Presentation::HomePage::Dialogs
