#pragma once

// Awaiting an operation that answers through a callback: the task yields the
// answer instead of the caller capturing its locals in a callback.
//
//   Routine ShowGame(std::int64_t gameId) {
//       auto reply = co_await AwaitCallback<HttpResponse<GameApiOutput>>(
//           [this, gameId](auto done) { return _gameApi.GetGame(gameId, std::move(done)); });
//       if (reply.isSuccess) Show(*reply.model);
//   }
//
// `start` receives the callback to hand to the operation and returns the
// operation's task, which runs as a child at once (so `start` may capture what
// it needs by value or refer to members of a live owner). The adapter yields the
// first answer: at once when the operation answers before its task ends, else as
// soon as a later answer comes (checked each frame, as WaitUntil). An operation
// that never answers leaves the task waiting until it is destroyed. Destroying
// the task destroys the operation's task too (an HTTP transfer it awaits is
// abandoned, see AsyncOperation.h); an answer that still comes later finds
// nothing to resume. The callback form of the operation stays as it is.
// Main thread only.

#include <memory>
#include <optional>
#include <utility>

#include "Platform/Engine/Routine.h"

namespace Palquin::Platform::Engine {

template <typename R, typename Start>
Task<R> AwaitCallback(Start start) {
    // Shared with the callback, which may outlive this task.
    auto answer = std::make_shared<std::optional<R>>();
    Routine operation = start([answer](R value) {
        if (!answer->has_value()) answer->emplace(std::move(value));
    });
    co_await std::move(operation);
    // The frame keeps `answer` alive; the wait's predicate only looks at it. (A
    // temporary owning a shared pointer inside a co_await expression is destroyed
    // twice by GCC 12, so the awaited expression holds nothing that owns.)
    const std::optional<R>* seen = answer.get();
    if (!seen->has_value()) co_await WaitUntil([seen] { return seen->has_value(); });
    co_return std::move(**answer);
}

}  // namespace Palquin::Platform::Engine
