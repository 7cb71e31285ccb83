#pragma once

// Asks a yes-or-no question in the standard message box (warning icon, buttons
// Yes and No) and runs `onYes` only when Yes closed it; No, the back key or a
// missing box template run nothing.
//
//   AskYesNo("هشدار", "مطمئنی؟", [self = Weak<Page>(this)] { if (self) Remove(); });
//
// `onYes` checks itself that its screen still exists. Main thread only.

#include <functional>
#include <string>

#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Dialogs/WarningMessageBox.h"

namespace Palquin::Presentation::HomePage::Dialogs {

inline Core::Dialogs::WarningMessageBox* AskYesNo(const std::string& title, const std::string& message,
                                                  std::function<void()> onYes) {
    using Core::Dialogs::WarningMessageBox;
    auto* box = Core::Dialogs::DialogBoxManager::Get<WarningMessageBox>();
    if (!box) return nullptr;
    box->AddCloseHandler([onYes = std::move(onYes)](Core::Dialogs::DialogBox* dialog) {
        if (static_cast<WarningMessageBox*>(dialog)->selectedButton() == WarningMessageBox::BTN_YES && onYes) onYes();
    });
    box->Open(title, message, WarningMessageBox::BTN_YES_NO, Core::Dialogs::MessageType::Warning);
    return box;
}

}  // namespace Palquin::Presentation::HomePage::Dialogs
