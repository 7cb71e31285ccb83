/*
 * Links a warning box to the callbacks of the code that asked for the prompt: closing the box
 * turns the pressed button into an outcome and runs the callback for it.
 */
#include "Presentation/ServiceRunners/MessageBoxResult.h"

namespace Palquin::Presentation::ServiceRunners {

using Core::Dialogs::DialogBox;
using Core::Dialogs::WarningMessageBox;

std::shared_ptr<MessageBoxResult> MessageBoxResult::Create(WarningMessageBox* box, RetryMode retryMode) {
    std::shared_ptr<MessageBoxResult> result(new MessageBoxResult());
    result->messageBox = box;
    result->retryMode = retryMode;
    if (box) {
        // The handler owns the result, while the result has only a weak link back, so the two do
        // not keep each other alive. Without a box nothing is hooked and no callback runs.
        box->AddCloseHandler([result](DialogBox* closed) {
            result->OnBoxClosed(static_cast<WarningMessageBox*>(closed)->selectedButton());
        });
    }
    return result;
}

// Anything but the positive button counts as the negative answer: a box closed with no press (0)
// gives Quit under RetryOrQuit and Cancel in the other two modes.
ButtonType MessageBoxResult::Outcome(RetryMode retryMode, int pressed) {
    switch (retryMode) {
        case RetryMode::RetryOrQuit:
            return pressed == WarningMessageBox::BTN_YES ? ButtonType::Retry : ButtonType::Quit;
        case RetryMode::RetryOrCancel:
            return pressed == WarningMessageBox::BTN_YES ? ButtonType::Retry : ButtonType::Cancel;
        case RetryMode::NoRetry:
            break;
    }
    return pressed == WarningMessageBox::BTN_OK ? ButtonType::OK : ButtonType::Cancel;
}

void MessageBoxResult::OnBoxClosed(int pressed) {
    selectedButton = Outcome(retryMode, pressed);
    const std::function<void()>* chosen = nullptr;
    switch (*selectedButton) {
        case ButtonType::Retry: chosen = &onRetry; break;
        case ButtonType::Quit: chosen = &onQuit; break;
        case ButtonType::OK: chosen = &onOK; break;
        case ButtonType::Cancel: chosen = &onCancel; break;
    }
    // Copies: a callback may reset this result's callbacks.
    if (auto callback = *chosen) callback();
    // Read only after the chosen callback has run, so that callback can still set or clear
    // onClose.
    if (auto close = onClose) close();
}

}  // namespace Palquin::Presentation::ServiceRunners
