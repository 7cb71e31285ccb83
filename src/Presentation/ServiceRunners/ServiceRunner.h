#pragma once

// Purpose: the queue every screen's server call goes through. Calls run one at
// a time, High ahead of Low and otherwise first come first served; foreground
// calls share one progress box; a finished call's own check says whether it is
// done or goes again. The screens' shared error prompt ("خطا") opens here too.
//
//   std::optional<ServiceResponse<Profile>> reply;
//   auto task = runner.Run(accountService.GetProfile([&](const auto& r) { reply = r; }), false, AsyncTaskPriority::High);
//   task->onFinish = [&] {
//       if (reply->isHandled || reply->isSucceeded) return true;
//       runner.Prompt(*reply, RetryMode::RetryOrCancel)->onRetry = [&] { Load(); };
//       return true;
//   };
//
// The loop (started on the component's first frame, never ending):
//   1. empty queue: wait a frame;
//   2. take the first task (it stays queued), clear its verdict and run its job to
//      the end, frame by frame; later submissions only queue;
//   3. a non-silent task that ends while a box is open closes it, and the verdict
//      is asked once the box has finished closing; otherwise at once, in the frame
//      the job ended;
//   4. true: the task leaves the queue; false: it stays and runs again when it is
//      first again, at the earliest in the next frame.
// An exception that escapes an operation is reported as one that left a task;
// its task is dropped and the queue goes on.
//
// Progress box: opened only by Run, for a High, non-silent task, and only when
// no box is showing. It is shared, not counted: whichever non-silent task
// finishes first takes it down, and foreground tasks still queued behind that
// one carry on with no box.
//
// One shared instance, a component on an object of its own made by the
// container; it lives for the whole run, its queue across scenes and restarts.
// Main thread only; onRunning's handlers run inside Run and RunAsLowPriority,
// before the task is queued.

#include <functional>
#include <memory>
#include <string>

#include "Core/Dialogs/ProgressBar/ProgressBox.h"
#include "Core/Dialogs/WarningMessageBox.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Routine.h"
#include "Presentation/ServiceRunners/AsyncTask.h"
#include "Presentation/ServiceRunners/AsyncTaskQueue.h"
#include "Presentation/ServiceRunners/ErrorMessageResolver.h"
#include "Presentation/ServiceRunners/MessageBoxResult.h"
#include "Services/Infrastructure/ServiceResponse.h"

namespace Palquin::Presentation::ServiceRunners {

class ServiceRunner : public Platform::Engine::Component {
public:
    static constexpr const char* progressBoxName = "Progressbox";
    static constexpr const char* promptTitle = "خطا";
    static constexpr const char* retrySuffix = "\nتلاش مجدد؟";

    // Raised when work is submitted with Run or RunAsLowPriority.
    Platform::Engine::Event<bool, AsyncTaskPriority> onRunning;

    // The form every screen uses: raises onRunning, opens the box for a High
    // non-silent task when none is open, then queues the operation.
    std::shared_ptr<AsyncTask> Run(Platform::Engine::Routine operation, bool silentMode, AsyncTaskPriority priority);
    // Queues only: no onRunning, no box.
    std::shared_ptr<AsyncTask> RunAsPreProcess(AsyncTask::Job factory, bool silentMode, AsyncTaskPriority priority,
                                               std::string tag);
    // Background work for pushed updates: onRunning(true, Low), then a silent Low task.
    std::shared_ptr<AsyncTask> RunAsLowPriority(AsyncTask::Job factory, std::string tag);
    void OnRunning(bool silentMode, AsyncTaskPriority priority);

    std::shared_ptr<MessageBoxResult> Prompt(const std::string& message, RetryMode retryModeOnError,
                                             Core::Dialogs::MessageType messageType);
    // The text comes from the resolver, the type is always Error. Throws
    // std::invalid_argument for a succeeded response.
    std::shared_ptr<MessageBoxResult> Prompt(const Services::Infrastructure::ServiceResponse<>& response,
                                             RetryMode retryModeOnError);
    static std::string SuffixRetryText(const std::string& message, RetryMode retryMode);

    Core::Dialogs::ProgressBar::ProgressBox* ShowProgressBox();
    // Closes the open box and forgets it at once; `onClose` runs once the box has
    // finished closing (at once when there is no box).
    void HideProgressBox(std::function<void()> onClose = {});
    Core::Dialogs::ProgressBar::ProgressBox* currentProgressBox() const { return _currentProgressBox.Get(); }

    const AsyncTaskQueue& queue() const { return _queue; }

protected:
    void Start() override;

private:
    Platform::Engine::Routine Loop();

    ErrorMessageResolver _errorMessageResolver;
    AsyncTaskQueue _queue;
    Platform::Engine::Weak<Core::Dialogs::ProgressBar::ProgressBox> _currentProgressBox;
    Platform::Engine::Weak<Core::Dialogs::ProgressBar::ProgressBox> closingBox_;  // closing after a task
};

}  // namespace Palquin::Presentation::ServiceRunners
