#pragma once

// Brings work from other threads to the frame loop. The hub connections call it
// from their I/O threads; each frame the dispatcher runs what was queued, in
// arrival order, at most `maxDispatchPerUpdate` entries a frame, so a burst of
// pushed messages is spread over as many frames as it needs.
//
//   connection = HubConnectionBuilder().WithUrl(url).WithDispatcher(dispatcher.HubDispatcher()).Build();
//   dispatcher.Enqueue([this, t] { OnUpdateTime(t); }, "OnUpdateTime");   // any thread
//
// Threads: Enqueue, SetOnEnqueue and the function HubDispatcher returns may be
// called from any thread; the per-frame run and `maxDispatchPerUpdate` belong to
// the main thread. Producers append under a short lock and never wait for the
// main thread; the main thread takes one entry at a time under the lock and runs
// it unlocked, so an action may queue more work (it joins the end of the queue).
// The filter slot is an atomic pointer: setting it from the main thread while a
// producer reads it is safe, and a filter must itself be safe on any thread.
// Every filter once set is kept until the dispatcher's state goes, so a producer
// that has just read the slot may still call the filter it found (the clock
// guard sets one each time it shows: a few small records a session).
//
// Lifetime: the queue and the filter live in state shared with every function
// HubDispatcher handed out, so a connection that outlives the dispatcher only
// queues into a queue nobody runs; nothing dangles.
//
// Failures: nothing is caught. When an action throws, the frame's run stops
// there (that entry was already dequeued and is gone; later entries run next
// frame) and the exception goes to the app's uncaught-error reporting.

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Engine/Component.h"

namespace Palquin::Presentation::WebSocket {

class MainThreadDispatcher : public Platform::Engine::Component {
public:
    using Action = std::function<void()>;
    // A label only the filter reads; entries are never merged or ordered by it.
    using Key = std::optional<std::string>;
    // Answers false to drop an entry at once; called on the enqueuing thread.
    using Filter = std::function<bool(const Key& key)>;

    struct ActionDescriptor {
        Action action;
        Key key;
    };

    MainThreadDispatcher();

    // The most entries taken in one frame; an entry without an action counts too.
    int maxDispatchPerUpdate = 50;

    // Any thread. Asks the filter first (also for a missing key); queues the
    // entry unless it answered false. Never blocks on the main thread.
    void Enqueue(Action action, Key key = std::nullopt);

    // One slot: a new filter replaces the old one; an empty one lets everything
    // through. Main thread.
    void SetOnEnqueue(Filter filter);
    bool hasOnEnqueue() const;

    // The shape the hub connection takes for every callback it makes: each is
    // queued here without a key.
    std::function<void(std::function<void()>)> HubDispatcher();

    // Entries waiting; for diagnostics and tests.
    std::size_t pendingCount() const;

    // The per-frame run (Update calls it); main thread.
    void DispatchQueued();

protected:
    void Update() override;

private:
    struct Shared {
        std::mutex mutex;  // guards `queue` only
        std::deque<ActionDescriptor> queue;
        std::atomic<const Filter*> filter{nullptr};
        std::vector<std::unique_ptr<const Filter>> filters;  // every filter set; main thread

        void Enqueue(Action action, Key key);
        std::optional<ActionDescriptor> Take();
    };
    std::shared_ptr<Shared> shared_;
};

}  // namespace Palquin::Presentation::WebSocket
