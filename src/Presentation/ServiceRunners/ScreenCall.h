#pragma once

// The way a screen runs one service operation: through the runner at High
// priority (with the progress box unless silent), its response handed to
// `done` once the task has finished, and only while the screen still exists.
//
//   RunScreenCall<std::vector<InboxServiceOutput>>(runner, this, false,
//       [&](auto callback) { return inbox.GetAll(std::move(callback)); },
//       [this](const auto& response) { if (!response.isHandled) Show(response); });
//
// A failed call's retry-or-quit prompt where a retry after a server's refusal
// restarts the app: `PromptRetryOrRestart`. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "Platform/Engine/Object.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Services/Infrastructure/ServiceResponse.h"

namespace Palquin::Presentation::ServiceRunners {

template <class T, class Start, class Done>
std::shared_ptr<AsyncTask> RunScreenCall(ServiceRunner& runner, Platform::Engine::Object* owner, bool silentMode,
                                         Start&& start, Done&& done) {
    auto reply = std::make_shared<std::optional<Services::Infrastructure::ServiceResponse<T>>>();
    auto operation = start([reply](const Services::Infrastructure::ServiceResponse<T>& r) { *reply = r; });
    auto task = runner.Run(std::move(operation), silentMode, AsyncTaskPriority::High);
    task->onFinish = [reply, alive = Platform::Engine::Weak<Platform::Engine::Object>(owner),
                      done = std::forward<Done>(done)]() mutable {
        // An operation that ended without answering, or a screen that is gone: nothing to show.
        if (*reply && alive) done(**reply);
        return true;
    };
    return task;
}

// The retry-or-quit prompt of a failed call: Retry runs `retry` when the internet
// was unreachable and restarts the app otherwise; Quit quits.
inline std::shared_ptr<MessageBoxResult> PromptRetryOrRestart(ServiceRunner& runner,
                                                              const Services::Infrastructure::ServiceResponse<>& response,
                                                              Applications::IApplicationService& app,
                                                              std::function<void()> retry) {
    auto prompt = runner.Prompt(response, RetryMode::RetryOrQuit);
    prompt->onRetry = [&app, unreachable = response.isInternetNotReachable, retry = std::move(retry)] {
        if (!unreachable) app.Restart();
        else if (retry) retry();
    };
    prompt->onQuit = [&app] { app.Quit(); };
    return prompt;
}

}  // namespace Palquin::Presentation::ServiceRunners
