#pragma once

// An operation that finishes later: an HTTP transfer, a scene load, a hub start.
//
//   auto op = std::make_shared<AsyncOperation>();
//   co_await op;           // inside a Routine: resumes in the first frame after Complete()
//   op->Complete();        // from any thread
//
// `isDone` and `progress` may be read and written from any thread. The runtime
// polls `isDone` once a frame on the main thread, so a completion from another
// thread resumes its waiting task on the main thread in a later frame; nothing
// else is called from the producer's thread.
//
// Abandoning: tasks that await the operation are counted (main thread). When
// the last of them is destroyed while still waiting (the screen that started it
// went away), the operation is abandoned: `Abandoned()` runs once, and an
// operation that can stop (an HTTP transfer) stops there. An operation still
// awaited by another task, or one whose owner set `stopWhenAbandoned` to false
// because others share it, goes on.

#include <atomic>
#include <memory>

namespace Palquin::Platform::Engine {

class AsyncOperation {
public:
    AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;
    virtual ~AsyncOperation() = default;

    bool isDone() const { return done_.load(std::memory_order_acquire); }
    // 0..1; reaches 1 when done.
    float progress() const { return progress_.load(std::memory_order_acquire); }

    void SetProgress(float value) { progress_.store(value, std::memory_order_release); }

    // True (the default): stops when the last task awaiting it is destroyed first.
    bool stopWhenAbandoned = true;
    int waiterCount() const { return waiters_; }
    // Called by the awaiting tasks; `cancelled` when the task went away still waiting.
    void AddWaiter() { ++waiters_; }
    void RemoveWaiter(bool cancelled) {
        if (--waiters_ == 0 && cancelled && stopWhenAbandoned && !isDone()) Abandoned();
    }
    // Marks the operation done. Results must be written before this call.
    void Complete() {
        progress_.store(1.0f, std::memory_order_release);
        done_.store(true, std::memory_order_release);
    }

protected:
    virtual void Abandoned() {}

private:
    int waiters_ = 0;
    std::atomic<bool> done_{false};
    std::atomic<float> progress_{0.0f};
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace Palquin::Platform::Engine
