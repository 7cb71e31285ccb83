#pragma once

// Resumable tasks: lazy C++20 coroutines that the frame driver resumes.
//
//   Routine FadeIn(Image* image) { for (float t = 0; t < 1; t += Time::deltaTime()) { image->alpha = t; co_await NextFrame{}; } }
//   component->StartCoroutine(FadeIn(image));   // runs at once up to the first co_await
//
// A `Task<T>` (and `Routine`, which is `Task<void>`) does nothing until it is first
// advanced: started on a component or a `RoutineRunner`, or awaited by another task.
// Destroying it cancels it, together with the task it awaits. A task may await:
//
//   co_await NextFrame{};                       resumes in step 5 of the next frame
//   co_await WaitForSeconds(s);                 first frame at or after time + s (scaled time)
//   co_await WaitForSecondsRealtime(s);         same on unscaled time
//   co_await WaitForEndOfFrame{};               end of the current frame (see Runtime.h)
//   co_await WaitUntil([&] { return ready; });  goes on at once when already true, else
//                                               checked in step 5 of each later frame
//   co_await operation;                         std::shared_ptr<AsyncOperation>: at once
//                                               when done, else polled in step 5 of each
//                                               later frame; a null operation goes on at once.
//                                               Destroying the task while it waits abandons
//                                               the operation (an HTTP transfer stops; see
//                                               AsyncOperation.h)
//   T value = co_await SomeTask();              the child runs at once; the parent resumes
//                                               as soon as the child ends, in the same frame
//   co_await StartCoroutine(SomeTask());        a task started elsewhere: checked like WaitUntil
//
// Any wait that suspends lasts at least until the next frame, except the end-of-frame
// wait. Time comparisons allow 1 microsecond, so 60 frames of 1/60 s reach 1 s.
// An exception that leaves a task is rethrown into the task awaiting it; one that
// leaves a started task is reported to the log callback as an exception and ends it.
// Main thread only.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "Platform/Engine/AsyncOperation.h"
#include "Platform/Engine/FramePool.h"

namespace Palquin::Platform::Engine {

struct NextFrame {};
struct WaitForEndOfFrame {};
struct WaitForSeconds {
    explicit WaitForSeconds(double s) : seconds(s) {}
    double seconds;
};
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    double seconds;
};
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};

template <typename T = void>
class Task;
using Routine = Task<void>;
class RoutineRunner;

namespace Detail {
class RoutineEntry;
class WaitList;
class DeadlineHeap;
}  // namespace Detail

// Handle to a started task; answers false from IsRunning once it ended or stopped.
// Awaiting it (`co_await StartCoroutine(...)`) waits until it is no longer running.
// Copyable; a handle outliving its task keeps only the task's small record.
class Coroutine {
public:
    Coroutine() = default;
    Coroutine(const Coroutine& other) noexcept;
    Coroutine(Coroutine&& other) noexcept : entry_(std::exchange(other.entry_, nullptr)) {}
    Coroutine& operator=(Coroutine other) noexcept {
        std::swap(entry_, other.entry_);
        return *this;
    }
    ~Coroutine();
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }

private:
    friend class RoutineRunner;
    explicit Coroutine(Detail::RoutineEntry* e) noexcept;
    Detail::RoutineEntry* entry_ = nullptr;
};

namespace Detail {

enum class WaitKind : std::uint8_t { NextFrame, ScaledTime, RealTime, Predicate, Operation, EndOfFrame };

// One suspended wait. It lives inside the awaiter, in the coroutine frame, so it
// never moves while registered; the awaiter unregisters it when destroyed.
struct WaitNode {
    WaitKind kind = WaitKind::NextFrame;
    std::int64_t frame = 0;  // frame count when registered
    double seconds = 0;
    double due = 0;
    const std::function<bool()>* predicate = nullptr;
    bool negate = false;
    AsyncOperation* operation = nullptr;
    std::coroutine_handle<> handle;
    RoutineEntry* entry = nullptr;
    std::uint64_t sequence = 0;  // registration order
    WaitList* list = nullptr;  // null when not in a list
    DeadlineHeap* heap = nullptr;  // null when not in a heap
    std::size_t slot = 0;  // index in its list or heap
};

void RegisterWait(WaitNode& node);
void UnregisterWait(WaitNode& node);
void RootFinished(RoutineEntry* entry, const std::exception_ptr& error) noexcept;

class WaitAwaiter {
public:
    explicit WaitAwaiter(WaitKind kind, double seconds = 0) { node_.kind = kind; node_.seconds = seconds; }
    WaitAwaiter(std::function<bool()> predicate, bool negate)
        : predicate_(std::move(predicate)) {
        node_.kind = WaitKind::Predicate;
        node_.negate = negate;
    }
    WaitAwaiter(const WaitAwaiter&) = delete;
    WaitAwaiter& operator=(const WaitAwaiter&) = delete;
    ~WaitAwaiter() {
        if (node_.list || node_.heap) UnregisterWait(node_);
    }

    bool await_ready() const {
        if (node_.kind == WaitKind::Predicate) return !predicate_ || predicate_() != node_.negate;
        return false;
    }
    template <typename Promise>
    void await_suspend(std::coroutine_handle<Promise> h) {
        node_.handle = h;
        node_.entry = h.promise().root;
        node_.predicate = &predicate_;
        RegisterWait(node_);
    }
    void await_resume() const noexcept {}

private:
    WaitNode node_;
    std::function<bool()> predicate_;
};

// An awaited operation: counted as its waiter while suspended (see AsyncOperation.h).
class OperationAwaiter {
public:
    explicit OperationAwaiter(std::shared_ptr<AsyncOperation> op) : operation_(std::move(op)) {
        node_.kind = WaitKind::Operation;
    }
    OperationAwaiter(const OperationAwaiter&) = delete;
    OperationAwaiter& operator=(const OperationAwaiter&) = delete;
    ~OperationAwaiter() {
        if (node_.list) UnregisterWait(node_);
        // Destroyed while still waiting: the task was cancelled.
        if (counted_) operation_->RemoveWaiter(/*cancelled=*/true);
    }

    bool await_ready() const { return !operation_ || operation_->isDone(); }
    template <typename Promise>
    void await_suspend(std::coroutine_handle<Promise> h) {
        node_.handle = h;
        node_.entry = h.promise().root;
        node_.operation = operation_.get();
        operation_->AddWaiter();
        counted_ = true;
        RegisterWait(node_);
    }
    void await_resume() noexcept {
        if (counted_) {
            counted_ = false;
            operation_->RemoveWaiter(/*cancelled=*/false);
        }
    }

private:
    bool counted_ = false;
    WaitNode node_;
    std::shared_ptr<AsyncOperation> operation_;
};

template <typename U>
class TaskAwaiter;

class PromiseBase {
public:
    std::coroutine_handle<> continuation;
    RoutineEntry* root = nullptr;
    std::exception_ptr exception;

    // Frames come from the thread's frame pool (see FramePool.h).
    static void* operator new(std::size_t size) { return FramePool::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { FramePool::Free(frame, size); }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <typename Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> h) noexcept {
            auto& p = h.promise();
            if (p.continuation) return p.continuation;
            RootFinished(p.root, p.exception);
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept { exception = std::current_exception(); }

    WaitAwaiter await_transform(NextFrame) { return WaitAwaiter(WaitKind::NextFrame); }
    WaitAwaiter await_transform(WaitForEndOfFrame) { return WaitAwaiter(WaitKind::EndOfFrame); }
    WaitAwaiter await_transform(WaitForSeconds w) { return WaitAwaiter(WaitKind::ScaledTime, w.seconds); }
    WaitAwaiter await_transform(WaitForSecondsRealtime w) {
        return WaitAwaiter(WaitKind::RealTime, w.seconds);
    }
    WaitAwaiter await_transform(WaitUntil w) { return WaitAwaiter(std::move(w.predicate), false); }
    WaitAwaiter await_transform(WaitWhile w) { return WaitAwaiter(std::move(w.predicate), true); }
    WaitAwaiter await_transform(Coroutine c) {
        return WaitAwaiter([c] { return !c.IsRunning(); }, false);
    }
    template <typename Op>
        requires std::is_base_of_v<AsyncOperation, Op>
    OperationAwaiter await_transform(std::shared_ptr<Op> op) {
        return OperationAwaiter(std::shared_ptr<AsyncOperation>(std::move(op)));
    }
    template <typename U>
    TaskAwaiter<U> await_transform(Task<U>&& task) {
        return TaskAwaiter<U>(std::move(task));
    }
    template <typename U>
    TaskAwaiter<U> await_transform(Task<U>& task) {
        return TaskAwaiter<U>(std::move(task));
    }
};

template <typename T>
class ValuePromise : public PromiseBase {
public:
    template <typename V>
    void return_value(V&& v) {
        value.emplace(std::forward<V>(v));
    }
    std::optional<T> value;
};

template <>
class ValuePromise<void> : public PromiseBase {
public:
    void return_void() noexcept {}
};

}  // namespace Detail

// A lazy, cancellable coroutine returning T. Move-only; owns its frame.
template <typename T>
class [[nodiscard]] Task {
public:
    struct promise_type : Detail::ValuePromise<T> {
        Task get_return_object() {
            return Task(std::coroutine_handle<promise_type>::from_promise(*this));
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    // True once the body has run to its end (or thrown).
    bool done() const { return !handle_ || handle_.done(); }
    bool valid() const { return static_cast<bool>(handle_); }
    // Cancels the task: its frame and whatever it awaits are destroyed.
    void Reset() {
        if (handle_) std::exchange(handle_, {}).destroy();
    }

private:
    friend class RoutineRunner;
    template <typename U>
    friend class Detail::TaskAwaiter;
    explicit Task(Handle h) : handle_(h) {}
    Handle handle_;
};

namespace Detail {

template <typename U>
class TaskAwaiter {
public:
    explicit TaskAwaiter(Task<U>&& task) : task_(std::move(task)) {}
    bool await_ready() const noexcept { return !task_.handle_ || task_.handle_.done(); }
    template <typename Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> parent) noexcept {
        auto& child = task_.handle_.promise();
        child.continuation = parent;
        child.root = parent.promise().root;
        return task_.handle_;
    }
    U await_resume() {
        if (!task_.handle_) {
            if constexpr (std::is_void_v<U>) return;
            else throw std::logic_error("awaited an empty task");
        }
        auto& p = task_.handle_.promise();
        if (p.exception) std::rethrow_exception(p.exception);
        if constexpr (!std::is_void_v<U>) return std::move(*p.value);
    }

private:
    Task<U> task_;
};

// A started task's record. Its runner lists it until the task ends or is stopped;
// the task's frames are destroyed once it is off the list and no resume of it is
// under way; the record itself goes when no Coroutine handle points at it either.
// Main thread only, so the counts are plain integers.
class RoutineEntry {
public:
    enum class State : std::uint8_t { Live, Dying, Dead };

    Routine routine;
    RoutineRunner* owner = nullptr;  // null once off its runner's list
    RoutineEntry* prev = nullptr;    // neighbours in the runner's list
    RoutineEntry* next = nullptr;
    int running = 0;                 // resumes under way, nested ones included
    int handles = 0;                 // Coroutine handles pointing here
    State state = State::Live;
};

// Destroys the task of an entry that is off its list and not running, and frees
// the entry when no handle is left (else the last handle frees it).
void Release(RoutineEntry* entry) noexcept;
void FreeEntry(RoutineEntry* entry) noexcept;

// Resumes a started task's innermost coroutine, keeping its bookkeeping alive
// while it runs, so the task may stop itself or its owner may drop it meanwhile.
void Resume(RoutineEntry* entry, std::coroutine_handle<> handle);
// Stops the task behind `entry` (used when a wait condition throws).
void Cancel(RoutineEntry* entry);

}  // namespace Detail

inline Coroutine::Coroutine(Detail::RoutineEntry* e) noexcept : entry_(e) { ++e->handles; }
inline Coroutine::Coroutine(const Coroutine& other) noexcept : entry_(other.entry_) {
    if (entry_) ++entry_->handles;
}
inline Coroutine::~Coroutine() {
    if (entry_ && --entry_->handles == 0 && entry_->state == Detail::RoutineEntry::State::Dead)
        Detail::FreeEntry(entry_);
}
inline bool Coroutine::IsRunning() const { return entry_ && entry_->owner != nullptr; }

// Owns started tasks. Components have one; services that return routines can be
// run with one owned by whoever waits for them. Destroying the runner stops its
// tasks. Do not destroy a runner from inside one of its own tasks.
//
//   RoutineRunner runner;
//   runner.Start(service.GetStartUpData([&](auto r) { reply = r; }));
class RoutineRunner {
public:
    RoutineRunner() = default;
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;
    ~RoutineRunner() { StopAll(); }

    // Advances the task at once up to its first suspension; it then belongs to
    // the runner until it ends or is stopped.
    Coroutine Start(Routine routine);
    // Returns false when the task was not running on this runner.
    bool Stop(const Coroutine& coroutine);
    void StopAll();
    std::size_t runningCount() const { return count_; }

private:
    friend void Detail::RootFinished(Detail::RoutineEntry*, const std::exception_ptr&) noexcept;
    friend void Detail::Cancel(Detail::RoutineEntry*);
    // Takes the entry off the list and releases it (its task is destroyed now, or,
    // while it runs, when the running resume returns).
    void Remove(Detail::RoutineEntry* entry) noexcept;
    // In start order.
    Detail::RoutineEntry* first_ = nullptr;
    Detail::RoutineEntry* last_ = nullptr;
    std::size_t count_ = 0;
};

}  // namespace Palquin::Platform::Engine
