#pragma once

// A small balloon with a message and an optional value; a tap on the balloon or
// on the dim background closes it, and so does the back key. Opening it sizes
// the form to what it shows (never below the template's height): the message
// from the top, the value at the bottom.
//
//   DialogBoxManager::Get<BalloonBox>("BalloonBox")->Open("سکه‌های شما", "1200");
//
// Main thread only.

#include <optional>
#include <string>

#include "Core/Dialogs/DialogBox.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Text.h"

namespace Palquin::Core::Dialogs {

class BalloonBox : public DialogBox {
public:
    Platform::Engine::Weak<Platform::UI::Button> dimButton, formButton;
    Platform::Engine::Weak<Platform::UI::Text> valueText;

    using DialogBox::Open;
    BalloonBox* Open(const std::string& message, const std::string& value);
    BalloonBox* Open(const std::string& value);

    // Null without a value text. An empty value hides the value line.
    std::optional<std::string> value() const;
    void SetValue(const std::string& value);

    void Escape() override;

protected:
    void OnCreate() override;

private:
    void FitForm();
    float templateHeight_ = 0;
};

}  // namespace Palquin::Core::Dialogs
