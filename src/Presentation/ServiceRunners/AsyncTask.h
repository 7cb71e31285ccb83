#pragma once

// One queued server operation of the service runner, and its verdict.
//
//   auto task = runner.Run(accountService.GetProfile([&](const auto& r) { reply = r; }), false, AsyncTaskPriority::High);
//   task->onFinish = [&] { return reply.has_value(); };   // set right after submitting
//
// `job` makes the operation each time the task starts; `onFinish` is asked
// after each run whether the task is done (true) or must run again (false).
// Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Platform/Engine/Routine.h"

namespace Palquin::Presentation::ServiceRunners {

enum class AsyncTaskPriority : std::int32_t { Low = 0, High = 1 };

class AsyncTask {
public:
    using Job = std::function<Platform::Engine::Routine()>;

    Job job;
    std::function<bool()> onFinish;
    AsyncTaskPriority priority = AsyncTaskPriority::Low;
    bool silentMode = false;
    // The caller's label, for diagnostics only.
    std::string tag;
    // The verdict of the last run; none while the task runs.
    std::optional<bool> disposed;

    // Clears the verdict before a run.
    void Prepare() { disposed.reset(); }
    // The verdict is what onFinish answers, false without one. A check that
    // throws is logged as an error (not as an uncaught exception) and gives
    // true, so the task is dropped and the queue goes on.
    void Finish();
    // Ordering for the queue: 1 against none; otherwise High before Low and
    // equal priorities equal.
    int CompareTo(const AsyncTask* other) const;
};

}  // namespace Palquin::Presentation::ServiceRunners
