/*
 * Keeps the books for waiting and started tasks. An awaiter's node goes through RegisterWait into
 * one of the runtime's wait lists or deadline heaps; the frame loop later takes it out and hands
 * its coroutine to Resume. A started task has a record on its runner's list: Start adds it, Remove
 * or StopAll takes it off, and Release then destroys the frames once no resume of it is under way.
 * The record's memory goes last, when no handle points at it.
 */
#include "Platform/Engine/Routine.h"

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

// Leaves a null hole instead of erasing, so the other nodes' slots and a walk by index stay valid
// while tasks are resumed. Squeeze closes the holes later.
void WaitList::Clear(std::size_t i) {
    WaitNode* node = nodes_[i];
    if (!node) return;
    node->list = nullptr;
    nodes_[i] = nullptr;
    ++holes_;
}

// Closes the holes in place and keeps the order: [A, null, C] becomes [A, C], and C's slot goes
// from 2 to 1.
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

// Nodes live in coroutine frames that may outlast this list, so each must forget it, or its
// awaiter would later unregister from a dead list.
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

// The last node fills the gap. It may come from another branch, so it can be due later than its
// new children or earlier than its new parent; it is sifted both ways, and at most one of them
// moves it.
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

// Stamps the node with the frame, so a wait can last until the next one, and with a sequence
// number that fixes the resume order. A wait of 2.5 seconds made at time 10 is due at 12.5.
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

// Runs at the task's final suspension, still inside Resume, so Remove only unlinks the record
// here; the frames go when the outermost resume returns.
void RootFinished(RoutineEntry* entry, const std::exception_ptr& error) noexcept {
    if (!entry) [[unlikely]] return;
    if (error) [[unlikely]] {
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
    // An entry its runner drops meanwhile (the task ended or was stopped) is released
    // once this resume, the outermost one, is over.
    ++entry->running;
    handle.resume();
    if (--entry->running == 0 && !entry->owner) Release(entry);
}

void Cancel(RoutineEntry* entry) {
    if (entry && entry->owner) entry->owner->Remove(entry);
}

void Release(RoutineEntry* entry) noexcept {
    // The state test turns away a second call made by destructors that Reset runs.
    if (entry->owner || entry->running != 0 || entry->state != RoutineEntry::State::Live) return;
    // Destroying the frames runs their locals' destructors, which may drop handles
    // to this entry: it is freed only after, by whoever lets go last.
    entry->state = RoutineEntry::State::Dying;
    entry->routine.Reset();
    entry->state = RoutineEntry::State::Dead;
    if (entry->handles == 0) FreeEntry(entry);
}

void FreeEntry(RoutineEntry* entry) noexcept {
    entry->~RoutineEntry();
    FramePool::Free(entry, sizeof(RoutineEntry));
}

}  // namespace Detail

Coroutine RoutineRunner::Start(Routine routine) {
    if (!routine.valid() || routine.done()) return {};
    auto* entry = ::new (FramePool::Allocate(sizeof(Detail::RoutineEntry))) Detail::RoutineEntry;
    entry->routine = std::move(routine);
    entry->owner = this;
    entry->prev = last_;
    (last_ ? last_->next : first_) = entry;
    last_ = entry;
    ++count_;
    auto handle = entry->routine.handle_;
    // Set before the first step, because waits and child tasks copy the root from this promise
    // when they are awaited.
    handle.promise().root = entry;
    Coroutine result(entry);  // keeps the record while the first step runs
    Detail::Resume(entry, handle);
    return result;
}

bool RoutineRunner::Stop(const Coroutine& coroutine) {
    Detail::RoutineEntry* entry = coroutine.entry_;
    if (!entry || entry->owner != this) return false;
    Remove(entry);
    return true;
}

void RoutineRunner::StopAll() {
    // The whole list is taken first, so tasks started while these are destroyed stay.
    Detail::RoutineEntry* entry = std::exchange(first_, nullptr);
    last_ = nullptr;
    count_ = 0;
    // Owners are cleared before the first release: a destructor that stops another of these tasks
    // is then refused and cannot cut the chain being walked.
    for (Detail::RoutineEntry* e = entry; e; e = e->next) e->owner = nullptr;
    while (entry) {
        Detail::RoutineEntry* next = entry->next;
        entry->prev = entry->next = nullptr;
        Detail::Release(entry);
        entry = next;
    }
}

void RoutineRunner::Remove(Detail::RoutineEntry* entry) noexcept {
    if (entry->owner != this) return;
    (entry->prev ? entry->prev->next : first_) = entry->next;
    (entry->next ? entry->next->prev : last_) = entry->prev;
    entry->prev = entry->next = nullptr;
    --count_;
    entry->owner = nullptr;
    Detail::Release(entry);
}

}  // namespace Palquin::Platform::Engine
