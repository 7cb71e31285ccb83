#include "Platform/Engine/Routine.h"

#include <algorithm>
#include <stdexcept>

#include "Platform/Engine/Runtime.h"

namespace Palquin::Platform::Engine {

namespace Detail {

void WaitList::Add(WaitNode& node) {
    node.slot = nodes_.size();
    node.list = this;
    nodes_.push_back(&node);
}

void WaitList::Remove(WaitNode& node) {
    if (node.list != this) return;
    Clear(node.slot);
}

void WaitList::Clear(std::size_t i) {
    WaitNode* node = nodes_[i];
    if (!node) return;
    node->list = nullptr;
    nodes_[i] = nullptr;
    ++holes_;
}

void WaitList::Squeeze() {
    std::size_t out = 0;
    for (WaitNode* node : nodes_) {
        if (!node) continue;
        node->slot = out;
        nodes_[out++] = node;
    }
    nodes_.resize(out);
    holes_ = 0;
}

void WaitList::DetachAll() {
    for (WaitNode* node : nodes_) {
        if (node) node->list = nullptr;
    }
    nodes_.clear();
    holes_ = 0;
}

void DeadlineHeap::Place(std::size_t i, WaitNode* node) {
    nodes_[i] = node;
    node->slot = i;
}

void DeadlineHeap::SiftUp(std::size_t i) {
    WaitNode* node = nodes_[i];
    while (i > 0) {
        std::size_t parent = (i - 1) / 2;
        if (!(node->due < nodes_[parent]->due)) break;
        Place(i, nodes_[parent]);
        i = parent;
    }
    Place(i, node);
}

void DeadlineHeap::SiftDown(std::size_t i) {
    WaitNode* node = nodes_[i];
    const std::size_t n = nodes_.size();
    while (true) {
        std::size_t child = 2 * i + 1;
        if (child >= n) break;
        if (child + 1 < n && nodes_[child + 1]->due < nodes_[child]->due) ++child;
        if (!(nodes_[child]->due < node->due)) break;
        Place(i, nodes_[child]);
        i = child;
    }
    Place(i, node);
}

void DeadlineHeap::Add(WaitNode& node) {
    node.heap = this;
    nodes_.push_back(&node);
    SiftUp(nodes_.size() - 1);
}

void DeadlineHeap::Remove(WaitNode& node) {
    if (node.heap != this) return;
    const std::size_t i = node.slot;
    node.heap = nullptr;
    WaitNode* last = nodes_.back();
    nodes_.pop_back();
    if (last == &node) return;
    Place(i, last);
    SiftDown(i);
    SiftUp(last->slot);
}

WaitNode& DeadlineHeap::Pop() {
    WaitNode& node = *nodes_.front();
    Remove(node);
    return node;
}

void DeadlineHeap::DetachAll() {
    for (WaitNode* node : nodes_) node->heap = nullptr;
    nodes_.clear();
}

void RegisterWait(WaitNode& node) {
    Runtime* rt = Runtime::TryCurrent();
    if (!rt) throw std::logic_error("a task waited while no engine runtime exists");
    const auto& t = rt->time();
    node.frame = t.frameCount;
    node.sequence = ++rt->waitSequence_;
    switch (node.kind) {
        case WaitKind::ScaledTime:
            node.due = t.time + node.seconds;
            rt->scaledWaits_.Add(node);
            break;
        case WaitKind::RealTime:
            node.due = t.unscaledTime + node.seconds;
            rt->realtimeWaits_.Add(node);
            break;
        case WaitKind::EndOfFrame: rt->endOfFrameWaits_.Add(node); break;
        default: rt->frameWaits_.Add(node); break;
    }
}

void UnregisterWait(WaitNode& node) {
    if (node.list) node.list->Remove(node);
    if (node.heap) node.heap->Remove(node);
}

void RootFinished(RoutineEntry* entry, const std::exception_ptr& error) noexcept {
    if (!entry) return;
    if (error) {
        if (Runtime* rt = Runtime::TryCurrent()) rt->ReportException(error, "task");
    }
    try {
        if (entry->owner) entry->owner->Remove(entry);
    } catch (...) {
    }
}

void Resume(RoutineEntry* entry, std::coroutine_handle<> handle) {
    if (!entry) {
        handle.resume();
        return;
    }
    // The runner holds the entry while it is listed; one it drops meanwhile (the task
    // ended or was stopped) waits in `parked` until this resume is over.
    ++entry->running;
    handle.resume();
    if (--entry->running == 0 && entry->parked) std::shared_ptr<RoutineEntry> last = std::move(entry->parked);
}

void Cancel(RoutineEntry* entry) {
    if (entry && entry->owner) entry->owner->Remove(entry);
}

}  // namespace Detail

bool Coroutine::IsRunning() const {
    auto e = entry_.lock();
    return e && e->owner != nullptr;
}

Coroutine RoutineRunner::Start(Routine routine) {
    if (!routine.valid() || routine.done()) return {};
    auto entry = std::allocate_shared<Detail::RoutineEntry>(FramePool::Allocator<Detail::RoutineEntry>{});
    entry->routine = std::move(routine);
    entry->owner = this;
    auto handle = entry->routine.handle_;
    Detail::RoutineEntry* raw = entry.get();
    handle.promise().root = raw;
    Coroutine result(entry);
    entries_.push_back(std::move(entry));
    Detail::Resume(raw, handle);
    return result;
}

bool RoutineRunner::Stop(const Coroutine& coroutine) {
    auto entry = coroutine.entry_.lock();
    if (!entry || entry->owner != this) return false;
    Remove(entry.get());
    Release(std::move(entry));
    return true;
}

void RoutineRunner::StopAll() {
    if (entries_.empty()) return;
    auto stopped = std::move(entries_);
    entries_.clear();
    for (auto& e : stopped) e->owner = nullptr;
    for (auto& e : stopped) Release(std::move(e));
}

void RoutineRunner::Remove(Detail::RoutineEntry* entry) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [entry](const auto& e) { return e.get() == entry; });
    if (it == entries_.end()) return;
    std::shared_ptr<Detail::RoutineEntry> removed = std::move(*it);
    entries_.erase(it);
    removed->owner = nullptr;
    Release(std::move(removed));
}

void RoutineRunner::Release(std::shared_ptr<Detail::RoutineEntry> entry) {
    if (!entry || entry->running == 0 || entry.use_count() > 1) return;  // freed here, or by the other holder
    Detail::RoutineEntry* raw = entry.get();
    raw->parked = std::move(entry);
}

}  // namespace Palquin::Platform::Engine
