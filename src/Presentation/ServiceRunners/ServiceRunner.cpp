#include "Presentation/ServiceRunners/ServiceRunner.h"

#include <utility>

#include "Core/Dialogs/DialogBoxManager.h"
#include "Platform/Engine/Runtime.h"

namespace Palquin::Presentation::ServiceRunners {

using Core::Dialogs::DialogBox;
using Core::Dialogs::DialogBoxManager;
using Core::Dialogs::MessageType;
using Core::Dialogs::WarningMessageBox;
using Core::Dialogs::ProgressBar::ProgressBox;
using Platform::Engine::NextFrame;
using Platform::Engine::Routine;
using Platform::Engine::WaitUntil;
using Platform::Engine::Weak;

namespace {

// Runs a task's job to its end, noting whether it threw. The exception is reported
// as one that left a task, and the loop goes on.
Routine RunJob(AsyncTask::Job job, std::shared_ptr<bool> threw) {
    try {
        if (job) co_await job();
    } catch (...) {
        *threw = true;
        if (auto* runtime = Platform::Engine::Runtime::TryCurrent())
            runtime->ReportException(std::current_exception(), "task");
    }
}

}  // namespace

std::shared_ptr<AsyncTask> ServiceRunner::Run(Routine operation, bool silentMode, AsyncTaskPriority priority) {
    OnRunning(silentMode, priority);
    if (priority == AsyncTaskPriority::High && !silentMode && !currentProgressBox()) ShowProgressBox();
    return _queue.Enqueue(std::move(operation), silentMode, priority);
}

std::shared_ptr<AsyncTask> ServiceRunner::RunAsPreProcess(AsyncTask::Job factory, bool silentMode,
                                                          AsyncTaskPriority priority, std::string tag) {
    return _queue.Enqueue(std::move(factory), silentMode, priority, std::move(tag));
}

std::shared_ptr<AsyncTask> ServiceRunner::RunAsLowPriority(AsyncTask::Job factory, std::string tag) {
    OnRunning(true, AsyncTaskPriority::Low);
    return _queue.Enqueue(std::move(factory), true, AsyncTaskPriority::Low, std::move(tag));
}

void ServiceRunner::OnRunning(bool silentMode, AsyncTaskPriority priority) { onRunning.Raise(silentMode, priority); }

std::shared_ptr<MessageBoxResult> ServiceRunner::Prompt(const std::string& message, RetryMode retryMode,
                                                        MessageType messageType) {
    auto* box = DialogBoxManager::Get<WarningMessageBox>();
    int buttons = retryMode == RetryMode::NoRetry ? WarningMessageBox::BTN_OK_CANCEL
                                                  : WarningMessageBox::BTN_YES_NO_CANCEL;
    box->Open(promptTitle, SuffixRetryText(message, retryMode), buttons, messageType);
    return MessageBoxResult::Create(box, retryMode);
}

std::shared_ptr<MessageBoxResult> ServiceRunner::Prompt(const Services::Infrastructure::ServiceResponse<>& response,
                                                        RetryMode retryMode) {
    return Prompt(_errorMessageResolver.Resolve(response), retryMode, MessageType::Error);
}

std::string ServiceRunner::SuffixRetryText(const std::string& message, RetryMode retryMode) {
    return retryMode == RetryMode::NoRetry ? message : message + retrySuffix;
}

ProgressBox* ServiceRunner::ShowProgressBox() {
    auto* box = DialogBoxManager::Get<ProgressBox>(progressBoxName);
    box->Open();
    _currentProgressBox = box;
    return box;
}

void ServiceRunner::HideProgressBox(std::function<void()> onClose) {
    auto* box = std::exchange(_currentProgressBox, {}).Get();
    if (!box) {
        if (onClose) onClose();
        return;
    }
    if (onClose) box->AddCloseHandler([onClose = std::move(onClose)](DialogBox*) { onClose(); });
    box->Close();
}

void ServiceRunner::Start() { StartCoroutine(Loop()); }

// NOTE: what a co_await waits on is built in named locals with plain captures:
// g++ 12 destroys some temporaries of a co_await expression twice.
Routine ServiceRunner::Loop() {
    for (;;) {
        if (_queue.count() == 0) {
            co_await NextFrame{};
            continue;
        }
        // Held here, so removing it from the queue (or a rerun) never frees it under us.
        std::shared_ptr<AsyncTask> task = _queue.Peek();
        task->Prepare();
        auto threw = std::make_shared<bool>(false);
        // The job runs as this loop's child, so the loop goes on in the very frame the job
        // ends. (A job started on its own would be looked at like a condition: when its
        // last wait was registered after the loop's, its end was seen a frame late.)
        Routine running = RunJob(task->job, threw);
        co_await std::move(running);

        auto decide = [task, threw] {
            if (task->disposed) return;
            if (*threw) task->disposed = true;
            else task->Finish();
        };
        if (!task->silentMode && currentProgressBox()) {
            closingBox_ = currentProgressBox();
            HideProgressBox(decide);
            // A box destroyed before it finished closing (a scene load) never reports it.
            AsyncTask* closingTask = task.get();
            co_await WaitUntil([this, closingTask] { return closingTask->disposed.has_value() || !closingBox_; });
            closingBox_.Reset();
        }
        decide();

        if (*task->disposed) {
            _queue.Remove(task.get());
        } else {
            // Runs again when first again; never twice in one frame.
            co_await NextFrame{};
        }
    }
}

}  // namespace Palquin::Presentation::ServiceRunners
