#pragma once

// A dispatcher for hub connection tests: it keeps the connection's calls until
// the test runs them on its own thread, as the app's main thread runs what the
// main-thread dispatcher holds. Calls left in it after the connection is gone
// may still be run, to show that they do nothing.
//
//   HubCallQueue calls;
//   builder.WithDispatcher(calls.Dispatcher());
//   ASSERT_TRUE(calls.RunUntil([&] { return started; }));

#include "Platform/SignalR/HubConnection.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace Palquin::Platform::SignalR {

class HubCallQueue {
public:
    // Any thread; the queue it feeds outlives this object if a connection does.
    HubDispatcher Dispatcher() const {
        return [state = state_](std::function<void()> call) {
            std::lock_guard lock(state->mutex);
            state->calls.push_back(std::move(call));
            ++state->queued;
            state->changed.notify_all();
        };
    }

    // Runs what is queued, here, until `done` holds; false when it did not within the limit.
    bool RunUntil(const std::function<bool()>& done,
                  std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            std::deque<std::function<void()>> batch;
            {
                std::unique_lock lock(state_->mutex);
                if (!state_->changed.wait_until(lock, end, [&] { return !state_->calls.empty(); })) return done();
                batch.swap(state_->calls);
            }
            for (auto& call : batch) call();
        }
        return true;
    }

    // Runs nothing: waits until `count` calls were queued in all.
    bool WaitForQueued(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(5)) const {
        std::unique_lock lock(state_->mutex);
        return state_->changed.wait_for(lock, limit, [&] { return state_->queued >= count; });
    }

    // Runs nothing: waits until `ready` holds, looking again at each call
    // queued. `ready` must not call into this queue.
    bool WaitUntil(const std::function<bool()>& ready,
                   std::chrono::milliseconds limit = std::chrono::seconds(5)) const {
        std::unique_lock lock(state_->mutex);
        return state_->changed.wait_for(lock, limit, [&] { return ready(); });
    }

    // How many calls were queued in all (run or not). Any thread.
    std::size_t queued() const {
        std::lock_guard lock(state_->mutex);
        return state_->queued;
    }

    std::deque<std::function<void()>> TakeAll() {
        std::lock_guard lock(state_->mutex);
        return std::exchange(state_->calls, {});
    }

private:
    struct State {
        mutable std::mutex mutex;
        std::condition_variable changed;
        std::deque<std::function<void()>> calls;
        std::size_t queued = 0;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace Palquin::Platform::SignalR
