#pragma once

// The way a screen runs one service operation: through the runner at High
// priority (with the progress box unless silent), its response handed to
// `done` once the task has finished, and only while the screen still exists.
//
//   RunScreenCall<std::vector<InboxServiceOutput>>(runner, this, false,
//       [&](auto callback) { return inbox.GetAll(std::move(callback)); },
//       [this](const auto& response) { if (!response.isHandled) Show(response); });
//
// Main thread only.

#include <memory>
#include <optional>
#include <utility>

#include "Platform/Engine/Object.h"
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

}  // namespace Palquin::Presentation::ServiceRunners
