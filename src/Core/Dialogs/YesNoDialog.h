#pragma once

// A bare question with Yes, No and close buttons whose clicks the caller wires;
// the caller closes it with OnClose. The back key does not close it.
//
//   auto* q = DialogBoxManager::Get<YesNoDialog>("YesNoDialog");
//   q->SetTitle("حذف"); q->SetMessage(question);
//   q->Keep(q->yesBtn->onClick.AddListener([q] { Delete(); q->OnClose(); }));
//   q->Open();
//
// Main thread only.

#include "Core/Dialogs/DialogBox.h"
#include "Platform/UI/Button.h"

namespace Palquin::Core::Dialogs {

class YesNoDialog : public DialogBox {
public:
    Platform::Engine::Weak<Platform::UI::Button> yesBtn, noBtn, closeBtn;

    DialogBox* Open() override { return DialogBox::Open(); }
    // Closes the dialog (the base Close), for the caller's click handlers.
    void OnClose() { DialogBox::Close(); }
};

}  // namespace Palquin::Core::Dialogs
