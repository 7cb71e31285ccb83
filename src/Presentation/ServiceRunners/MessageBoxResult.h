#pragma once

// The outcome of one error prompt of the service runner. The prompt's box keeps
// this object alive until it is destroyed, so a caller may set the callbacks and
// drop its own handle.
//
//   auto result = runner.Prompt(response, RetryMode::RetryOrQuit);
//   result->onRetry = [this] { Load(); };
//   result->onQuit = [this] { _applicationService.Quit(); };
//
// When the box closes, `selectedButton` is set from the pressed button and the
// retry mode, the matching callback runs (when set), then onClose (when set).
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "Core/Dialogs/WarningMessageBox.h"
#include "Platform/Engine/Object.h"

namespace Palquin::Presentation::ServiceRunners {

enum class RetryMode : std::int32_t { NoRetry = 0, RetryOrCancel = 1, RetryOrQuit = 2 };

enum class ButtonType : std::int32_t { Cancel = 0, OK = 1, Retry = 2, Quit = 3 };

class MessageBoxResult {
public:
    // Stores both and listens for the box's close.
    static std::shared_ptr<MessageBoxResult> Create(Core::Dialogs::WarningMessageBox* messageBox, RetryMode retryMode);

    // What a pressed button (the box's flag: OK 1, Yes 2, No 4, Cancel 8; 0 for
    // none) means in a retry mode.
    static ButtonType Outcome(RetryMode retryMode, int pressedButtonFlag);

    std::function<void()> onCancel;
    std::function<void()> onClose;
    std::function<void()> onOK;
    std::function<void()> onQuit;
    std::function<void()> onRetry;
    Platform::Engine::Weak<Core::Dialogs::WarningMessageBox> messageBox;
    RetryMode retryMode = RetryMode::NoRetry;
    // Set when the box closes.
    std::optional<ButtonType> selectedButton;

private:
    MessageBoxResult() = default;
    void OnBoxClosed(int pressedButtonFlag);
};

}  // namespace Palquin::Presentation::ServiceRunners
