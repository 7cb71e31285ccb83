#include "Presentation/WebSocket/MainThreadDispatcher.h"

#include <utility>

namespace Palquin::Presentation::WebSocket {

MainThreadDispatcher::MainThreadDispatcher() : shared_(std::make_shared<Shared>()) {}

void MainThreadDispatcher::Shared::Enqueue(Action action, Key key) {
    if (const Filter* current = filter.load(std::memory_order_acquire); current && !(*current)(key)) return;
    std::lock_guard lock(mutex);
    queue.push_back(ActionDescriptor{std::move(action), std::move(key)});
}

std::optional<MainThreadDispatcher::ActionDescriptor> MainThreadDispatcher::Shared::Take() {
    std::lock_guard lock(mutex);
    if (queue.empty()) return std::nullopt;
    auto entry = std::move(queue.front());
    queue.pop_front();
    return entry;
}

void MainThreadDispatcher::Enqueue(Action action, Key key) { shared_->Enqueue(std::move(action), std::move(key)); }

void MainThreadDispatcher::SetOnEnqueue(Filter filter) {
    const Filter* slot = nullptr;
    if (filter) {
        shared_->filters.push_back(std::make_unique<const Filter>(std::move(filter)));
        slot = shared_->filters.back().get();
    }
    shared_->filter.store(slot, std::memory_order_release);
}

bool MainThreadDispatcher::hasOnEnqueue() const {
    return shared_->filter.load(std::memory_order_acquire) != nullptr;
}

std::function<void(std::function<void()>)> MainThreadDispatcher::HubDispatcher() {
    return [shared = shared_](std::function<void()> action) { shared->Enqueue(std::move(action), std::nullopt); };
}

std::size_t MainThreadDispatcher::pendingCount() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->queue.size();
}

void MainThreadDispatcher::DispatchQueued() {
    // Keeps the state alive should an action destroy this component.
    auto shared = shared_;
    for (int taken = 1;; ++taken) {
        auto entry = shared->Take();
        if (!entry) return;
        if (entry->action) entry->action();
        if (taken >= maxDispatchPerUpdate) return;
    }
}

void MainThreadDispatcher::Update() { DispatchQueued(); }

}  // namespace Palquin::Presentation::WebSocket
