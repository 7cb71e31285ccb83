#pragma once

// Purpose: the app's one general prompt. The caller picks a title, text, a
// message type (which selects the icon) and a set of buttons as flags, then reads
// which one closed it (`selectedButton`) from its close handler.
//
//   auto* box = DialogBoxManager::Get<WarningMessageBox>();
//   box->AddCloseHandler([](DialogBox* d) { auto* w = static_cast<WarningMessageBox*>(d); if (w->selectedButton() == WarningMessageBox::BTN_YES) ...; });
//   box->Open("خطا", serverMessage, WarningMessageBox::BTN_OK, MessageType::Error);
//
// The back key presses Cancel when shown, else No, else it is ignored (the box
// stays open and in front). Every button is optional; the icon image and its
// button are expected. Main thread only.

#include <string>

#include "Core/Dialogs/DialogBox.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Sprite.h"

namespace Palquin::Core::Dialogs {

enum class MessageType { Info = 0, Warning = 1, Error = 2, Custom = 3 };

class WarningMessageBox : public DialogBox {
public:
    static constexpr int BTN_NONE = 0;
    static constexpr int BTN_OK = 1;
    static constexpr int BTN_YES = 2;
    static constexpr int BTN_NO = 4;
    static constexpr int BTN_CANCEL = 8;
    static constexpr int BTN_OK_CANCEL = 9;
    static constexpr int BTN_YES_NO = 6;
    static constexpr int BTN_YES_NO_CANCEL = 14;

    Platform::Engine::Weak<Platform::UI::Button> cancelButton, noButton, okButton, yesButton;
    Platform::UI::SpritePtr iconCustom;
    Platform::Engine::Weak<Platform::UI::Image> iconPlaceholder;
    Platform::Engine::Weak<Platform::UI::Button> iconPlaceHolderButton;
    Platform::UI::SpritePtr errorIcon, infoIcon, warningIcon;

    using DialogBox::Open;
    WarningMessageBox* Open(const std::string& title, const std::string& message, int buttonFlags);
    WarningMessageBox* Open(const std::string& title, const std::string& message, int buttonFlags,
                            MessageType messageType);
    WarningMessageBox* Open(const std::string& title, const std::string& message, int buttonFlags,
                            Platform::UI::SpritePtr customIcon);
    WarningMessageBox* SetButtons(int buttonFlags);
    // Text the icon's button copies to the clipboard (an error's details); set after Open.
    WarningMessageBox* SetHiddenMessage(const std::string& text);

    virtual int buttonFlags() const { return _buttonFlags; }
    // Shows exactly the buttons whose bits are set.
    virtual void SetButtonFlags(int flags);
    // Lays the shown buttons out in one centred row with gaps between them.
    void ArrangeButtons();
    MessageType messageType() const { return _messageType; }
    void SetMessageType(MessageType type);
    const std::string& hiddenMessage() const { return _hiddenMessage; }
    void SetHiddenMessageValue(const std::string& text);
    int selectedButton() const { return selectedButton_; }

    // The flag of `sender` (0 for any other sender) becomes selectedButton; then the box closes.
    virtual void OnButtonClick(Platform::UI::Button* sender);
    void Escape() override;
    void DumpHiddenMessage();

protected:
    void OnCreate() override;

private:
    void Press(Platform::UI::Button* button);

    int _buttonFlags = 0;
    std::string _hiddenMessage;
    MessageType _messageType = MessageType::Info;
    int selectedButton_ = 0;
};

}  // namespace Palquin::Core::Dialogs
