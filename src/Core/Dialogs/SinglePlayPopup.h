#pragma once

// The small dialog that offers the two turn lengths of a ranked match. The
// opener wires the two turn buttons; the close button closes the popup.
//
//   auto* popup = DialogBoxManager::Get<SinglePlayPopup>("SinglePlayPopup");
//   popup->Open();
//   popup->fastPlayBtn->onClick.AddListener([&] { Start(60); });
//
// Main thread only.

#include "Core/Dialogs/DialogBox.h"
#include "Platform/UI/Button.h"

namespace Palquin::Core::Dialogs {

class SinglePlayPopup : public DialogBox {
public:
    static constexpr const char* templateName = "SinglePlayPopup";

    Platform::UI::Button* fastPlayBtn = nullptr;
    Platform::UI::Button* longPlayBtn = nullptr;
    Platform::UI::Button* closeBtn = nullptr;

    DialogBox* Open() override { return DialogBox::Open(); }
    void OnClose() { Close(); }

protected:
    void OnCreate() override {
        DialogBox::OnCreate();
        if (closeBtn) Keep(closeBtn->onClick.AddListener([this] { OnClose(); }));
    }
};

}  // namespace Palquin::Core::Dialogs
