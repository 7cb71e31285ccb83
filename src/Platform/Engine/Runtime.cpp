/*
 * Drives the object tree and its components frame by frame. RunFrame advances the clock, then runs
 * queued starts, updates, delayed calls, task waits, animation, late updates and the interface
 * pass; queued destruction and scene loads come after these. Each component knows its slot in
 * components_ and in the per-hook lists, so destruction leaves null holes there and Compact closes
 * them near the end of the frame. Exceptions from component hooks are caught and logged, so one
 * failing component does not end the frame for the others.
 */
#include "Platform/Engine/Runtime.h"


#include <algorithm>
#include <stdexcept>
#include <thread>

namespace Palquin::Platform::Engine {

namespace {
// Waits and delayed calls due within this much of the frame time count as due, so
// that frame steps which do not add up exactly (1/60 s) land on the intuitive frame.
constexpr double kTolerance = 1e-6;
}  // namespace

// The runtime that Current finds. Runtimes nest: a new one takes this place and puts the earlier
// one back when destroyed.
std::atomic<Runtime*> Runtime::current_{nullptr};

Runtime::Runtime(std::shared_ptr<IClock> clock)
    : clock_(clock ? std::move(clock) : std::make_shared<SteadyClock>()),
      random_(std::make_unique<RandomSource>()) {
    previous_ = current_.exchange(this);
    startClock_ = lastFrameClock_ = clock_->Now();
}

Runtime::~Runtime() {
    sceneRequests_.clear();
    // No hooks here: a test's locals that hooks refer to are already gone.
    for (Component* c : components_) {
        if (!c) continue;
        // Marked gone and not enabled before its tasks are destroyed, so calls made by their
        // locals' destructors raise no OnDisable and add no delayed calls.
        c->gone_ = true;
        c->enableCalled_ = false;
        c->routines_.StopAll();
    }
    components_.clear();
    for (auto& list : hookLists_) list.items.clear();
    pendingStart_.clear();
    invokes_.clear();
    roots_.clear();
    // Tweens' callbacks may point into the objects just freed: dropped unheard.
    if (animation_) animation_->Clear();
    // Tasks on runners that no component owns can outlast this runtime; their nodes must not keep
    // pointing into its lists and heaps.
    frameWaits_.DetachAll();
    scaledWaits_.DetachAll();
    realtimeWaits_.DetachAll();
    dueWaits_.DetachAll();
    endOfFrameWaits_.DetachAll();
    Runtime* self = this;
    // Restores the earlier runtime only if this one is still current; a newer one that has taken
    // the place keeps it.
    current_.compare_exchange_strong(self, previous_);
}

// Runs the disable and destroy hooks, unlike the destructor. The list is tested again after each
// root, so roots that those hooks create are destroyed as well.
void Runtime::DestroyAll() {
    sceneRequests_.clear();
    while (!roots_.empty()) DestroyNow(roots_.back().get());
    Compact();
}

void Runtime::DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyNow(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        DestroyNow(c);
    }
}

Runtime& Runtime::Current() {
    Runtime* rt = current_.load(std::memory_order_relaxed);
    if (!rt) throw std::logic_error("no engine runtime exists");
    return *rt;
}

double Runtime::realtimeSinceStartup() const {
    return std::chrono::duration<double>(clock_->Now() - startClock_).count();
}

// Rethrows the stored exception to learn its type; one not derived from std::exception keeps the
// fallback text. A throw from the log itself is swallowed, because callers such as RootFinished
// are noexcept and would otherwise terminate the process.
void Runtime::ReportException(std::exception_ptr error, const char* where) {
    std::string message = "unknown exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
    }
    try {
        Application::Log(LogType::Exception, message, std::string("in ") + where);
    } catch (...) {
    }
}

template <typename F>
void Runtime::Guard(const char* where, F&& f) {
    try {
        f();
    } catch (...) {
        ReportException(std::current_exception(), where);
    }
}

// ---- frame -----------------------------------------------------------------

void Runtime::RunFrame() {
    // A nested frame would run Compact and move slots while the outer frame is still walking them
    // by index.
    if (inFrame_) throw std::logic_error("RunFrame called inside a frame");
    // Plain loads and stores: readers load it relaxed, so a locked exchange orders nothing.
    Runtime* saved = current_.load(std::memory_order_relaxed);
    current_.store(this, std::memory_order_relaxed);
    inFrame_ = true;
    // A step with nothing to do is skipped here, so an idle frame touches little
    // more than this function.
    AdvanceTime();
    if (hooks_[static_cast<int>(FramePhase::Input)].HasSubscribers()) RaiseHooks(FramePhase::Input);
    if (!pendingStart_.empty()) RunStarts();
    if (!hookLists_[Component::kUpdateHook].items.empty()) RunUpdates(false);
    if (!invokes_.empty()) RunInvokes();
    ResumeWaits();
    if (animation_ && !animation_->idle()) {
        Guard("animation", [this] {
            animation_->Step(static_cast<float>(time_.deltaTime), static_cast<float>(time_.unscaledDeltaTime));
        });
    }
    if (hooks_[static_cast<int>(FramePhase::Animation)].HasSubscribers()) RaiseHooks(FramePhase::Animation);
    if (!hookLists_[Component::kLateUpdateHook].items.empty()) RunUpdates(true);
    if (!hookLists_[Component::kOnGUIHook].items.empty()) RunInterfacePass();
    if (endOfFrameWaits_.size() != 0) ResumeEndOfFrameWaits();
    // Queued destruction waits until the component passes are over, so an object that asked to be
    // destroyed in Update still gets its LateUpdate in this frame.
    if (HasDestroys()) ProcessDestroys();
    if (!sceneRequests_.empty()) {
        ProcessSceneLoads();
        // Scene builders and the hooks of the old scene's objects may have queued more
        // destruction; it is finished in this frame too.
        if (HasDestroys()) ProcessDestroys();
    }
    Compact();
    if (hooks_[static_cast<int>(FramePhase::FrameEnd)].HasSubscribers()) RaiseHooks(FramePhase::FrameEnd);
    inFrame_ = false;
    current_.store(saved, std::memory_order_relaxed);
}

// A negative maxFrames means no limit, and zero returns without running a frame. The result is the
// number of frames run.
long Runtime::RunPaced(long maxFrames) {
    long frames = 0;
    auto next = clock_->Now();
    while (!application_.quitRequested && (maxFrames < 0 || frames < maxFrames)) {
        RunFrame();
        ++frames;
        // Nothing follows the last frame: no pause before returning.
        if (application_.quitRequested || (maxFrames >= 0 && frames >= maxFrames)) break;
        const int fps = application_.targetFrameRate > 0 ? application_.targetFrameRate : 60;
        // The next deadline counts from the last one, not from now, so small sleep errors do not
        // add up. At 60 frames a second the step is 16,666,666 ns; a frame that took 5 ms is
        // followed by a sleep of about 11.7 ms.
        next += std::chrono::nanoseconds(1'000'000'000LL / fps);
        const auto now = clock_->Now();
        if (next > now) {
            std::this_thread::sleep_for(next - now);
        } else {
            next = now;  // fell behind: don't rush to catch up
        }
    }
    return frames;
}

// Scaled time is clamped first and scaled after, while unscaled time takes the whole step. With a
// step of 0.5 s, a maximumDeltaTime of 0.1 and a timeScale of 2, deltaTime is 0.2 and
// unscaledDeltaTime 0.5. A clock that went backwards gives a step of zero.
void Runtime::AdvanceTime() {
    const auto now = clock_->Now();
    double step = std::chrono::duration<double>(now - lastFrameClock_).count();
    if (step < 0) step = 0;
    lastFrameClock_ = now;
    time_.frameCount += 1;
    time_.unscaledDeltaTime = step;
    time_.unscaledTime += step;
    time_.deltaTime = std::min(step, time_.maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;
}

Subscription Runtime::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    // The wrapper catches what the hook throws, so the exception does not reach Raise or the rest
    // of the frame.
    return hooks_[static_cast<int>(phase)].Subscribe([this, hook = std::move(hook)] {
        try {
            hook();
        } catch (...) {
            ReportException(std::current_exception(), "frame hook");
        }
    });
}

// Out of line, so a frame's straight path holds only the checks of its steps.
[[gnu::noinline]] void Runtime::RaiseHooks(FramePhase phase) { hooks_[static_cast<int>(phase)].Raise(); }

void Runtime::RunStarts() {
    // The size is read again each turn: components enabled by a Start are appended and get their
    // own Start in this same pass.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (!c) continue;
        // Cleared even when Start is skipped below, so a component disabled before its Start is
        // queued again the next time it is enabled.
        c->startQueued_ = false;
        if (c->started_ || !c->enableCalled_) continue;
        // Set before the call, so a Start that throws is not repeated. RefreshLive then makes the
        // entries live in time for this frame's updates.
        c->started_ = true;
        RefreshLive(c);
        Guard("Start", [c] { c->Start(); });
    }
    pendingStart_.clear();
}

void Runtime::RunUpdates(bool late) {
    // Components made during the loop are appended and not yet started, so they
    // are skipped; destroyed ones keep their slot until the end of the frame.
    const auto& list = hookLists_[late ? Component::kLateUpdateHook : Component::kUpdateHook].items;
    // Walked by index, because a hook that adds components may move the list's storage.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].live) continue;
        Component* c = list[i].component;
        try {
            if (late) {
                c->LateUpdate();
            } else {
                c->Update();
            }
        } catch (...) {
            ReportException(std::current_exception(), late ? "LateUpdate" : "Update");
        }
    }
}

void Runtime::RunInterfacePass() {
    const auto& list = hookLists_[Component::kOnGUIHook].items;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].live) continue;
        Component* c = list[i].component;
        Guard("OnGUI", [c] { c->OnGUI(); });
    }
}

void Runtime::RunInvokes() {
    // Calls added by the callbacks below lie past this count and wait for the next frame. Entries
    // are held by pointer and erased only after the loop, so e stays valid while its callback
    // runs.
    const std::size_t n = invokes_.size();
    for (std::size_t i = 0; i < n; ++i) {
        InvokeEntry* e = invokes_[i].get();
        if (e->cancelled || time_.time + kTolerance < e->due) continue;
        if (e->period > 0) {
            // The period is added to the due time, not to the current time, so late frames cause
            // no drift. A call due at 1.0 with period 0.5 runs once in a frame at 2.1, then is due
            // at 1.5 and runs again in the next frame.
            e->due += e->period;
        } else {
            // Marked before the call, so HasInvoke no longer counts a one-shot call while its own
            // callback runs.
            e->cancelled = true;
            invokesDirty_ = true;
        }
        Guard("Invoke", [e] { e->fn(); });
    }
    if (invokesDirty_) {
        std::erase_if(invokes_, [](const auto& e) { return e->cancelled; });
        invokesDirty_ = false;
    }
}

// Appends the heap's due waits to dueScratch_, which may already hold those of the other heap;
// early marks where this call's part begins. The order does not matter here, since ResumeWaits
// sorts afterwards.
void Runtime::CollectDue(Detail::DeadlineHeap& heap, double now) {
    if (heap.empty() || now + kTolerance < heap.top().due) return;
    const std::int64_t frame = time_.frameCount;
    std::size_t early = dueScratch_.size();
    while (!heap.empty() && now + kTolerance >= heap.top().due) dueScratch_.push_back(&heap.Pop());
    // A wait registered in this frame lasts at least until the next one.
    for (std::size_t i = early; i < dueScratch_.size();) {
        // For example, WaitForSeconds(0) awaited from an Update is due at once but must last until
        // the next frame. Such waits go back only after the popping loop has ended, or that loop
        // would pop them again without end.
        if (dueScratch_[i]->frame >= frame) {
            heap.Add(*dueScratch_[i]);
            dueScratch_[i] = dueScratch_.back();
            dueScratch_.pop_back();
        } else {
            ++i;
        }
    }
}

void Runtime::ResumeWaits() {
    // Time waits that came due leave their heaps for this frame's due list, in the
    // order they were registered; the polled list is already in that order, and the
    // two are walked together so every wait resumes in registration order.
    dueScratch_.clear();
    if (!scaledWaits_.empty()) CollectDue(scaledWaits_, time_.time);
    if (!realtimeWaits_.empty()) CollectDue(realtimeWaits_, time_.unscaledTime);
    // Waits registered by the tasks resumed below are appended past this count and left for a
    // later frame.
    const std::size_t n = frameWaits_.size();
    const std::int64_t frame = time_.frameCount;
    if (dueScratch_.empty() && dueWaits_.size() == 0) {
        // The usual frame: no time wait came due, so only the polled list is walked.
        for (std::size_t i = 0; i < n; ++i) {
            if (Detail::WaitNode* polled = frameWaits_.at(i)) ResumeIfReady(polled, i, frame);
        }
        frameWaits_.Compact();
        return;
    }
    if (dueScratch_.size() > 1) {
        std::sort(dueScratch_.begin(), dueScratch_.end(),
                  [](const Detail::WaitNode* a, const Detail::WaitNode* b) { return a->sequence < b->sequence; });
    }
    // Popped nodes belong to no container. On this list they can unregister again, so a wait whose
    // task is destroyed by an earlier resume turns into a null slot instead of a dangling pointer.
    for (Detail::WaitNode* node : dueScratch_) dueWaits_.Add(*node);
    dueScratch_.clear();

    const std::size_t m = dueWaits_.size();
    std::size_t i = 0, j = 0;
    // Merges two lists already sorted by sequence: polled waits 3 and 7 with a due wait 5 are
    // visited as 3, 5, 7. Null slots on either side are skipped first.
    while (i < n || j < m) {
        Detail::WaitNode* polled = i < n ? frameWaits_.at(i) : nullptr;
        if (i < n && !polled) {
            ++i;
            continue;
        }
        Detail::WaitNode* due = j < m ? dueWaits_.at(j) : nullptr;
        if (j < m && !due) {
            ++j;
            continue;
        }
        if (due && (!polled || due->sequence < polled->sequence)) {
            // Handle and entry are copied out first, because the node lives in the awaiter, which
            // resuming the task destroys.
            auto handle = due->handle;
            Detail::RoutineEntry* entry = due->entry;
            dueWaits_.Clear(j++);
            Detail::Resume(entry, handle);
            continue;
        }
        // Here polled is not null: if only a due wait were left, the branch above would have taken
        // it.
        ResumeIfReady(polled, i++, frame);
    }
    frameWaits_.Compact();
    dueWaits_.Compact();
}

void Runtime::ResumeIfReady(Detail::WaitNode* node, std::size_t at, std::int64_t frame) {
    // Registered in this very frame, for instance from an Update; it is first looked at in the
    // next one.
    if (node->frame >= frame) return;
    bool ready = false;
    switch (node->kind) {
        case Detail::WaitKind::NextFrame: ready = true; break;
        case Detail::WaitKind::Operation: ready = !node->operation || node->operation->isDone(); break;
        case Detail::WaitKind::Predicate:
            try {
                ready = !*node->predicate || (*node->predicate)() != node->negate;
            } catch (...) {
                ReportException(std::current_exception(), "WaitUntil");
                // A condition that throws ends its task; the exception is logged, not passed into
                // the coroutine. The entry is copied first, since cancelling destroys the frame
                // that holds the node.
                Detail::RoutineEntry* entry = node->entry;
                frameWaits_.Clear(at);
                Detail::Cancel(entry);
                return;
            }
            break;
        // RegisterWait puts these kinds into other containers, so they are not polled here.
        case Detail::WaitKind::ScaledTime:
        case Detail::WaitKind::RealTime:
        case Detail::WaitKind::EndOfFrame: break;
    }
    if (!ready) return;
    auto handle = node->handle;
    Detail::RoutineEntry* entry = node->entry;
    frameWaits_.Clear(at);
    Detail::Resume(entry, handle);
}

void Runtime::ResumeEndOfFrameWaits() {
    // Only the waits registered before this step started; a task that waits for
    // the end of the frame again from here is resumed at the end of the next frame.
    const std::size_t n = endOfFrameWaits_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Detail::WaitNode* node = endOfFrameWaits_.at(i);
        if (!node) continue;
        auto handle = node->handle;
        Detail::RoutineEntry* entry = node->entry;
        endOfFrameWaits_.Clear(i);
        Detail::Resume(entry, handle);
    }
    endOfFrameWaits_.Compact();
}

void Runtime::SetApplicationPaused(bool paused) {
    application_.isPaused = paused;
    // The new state is stored before the hooks run. The walk goes by index because a hook may
    // create components or destroy them, which leaves null slots. Enabled components are told even
    // before their Start has run.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c || !c->enableCalled_) continue;
        Guard("OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
    }
}

void Runtime::SetApplicationFocus(bool focused) {
    application_.isFocused = focused;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c || !c->enableCalled_) continue;
        Guard("OnApplicationFocus", [c, focused] { c->OnApplicationFocus(focused); });
    }
}

// ---- tree ------------------------------------------------------------------

GameObject* Runtime::CreateObject(std::string name, GameObject* parent, bool active) {
    std::unique_ptr<GameObject> object(new GameObject(std::move(name), *this));
    GameObject* raw = object.get();
    raw->activeSelf_ = active;
    // A stored result, not worked out on demand: an active object under an inactive parent gets
    // false.
    raw->activeInHierarchy_ = active && (!parent || parent->activeInHierarchy_);
    raw->parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(object));
    } else {
        AddRoot(std::move(object));
    }
    return raw;
}

void Runtime::AddRoot(std::unique_ptr<GameObject> object) { roots_.push_back(std::move(object)); }

// Passes ownership to the caller; null when the object is not a root.
std::unique_ptr<GameObject> Runtime::TakeRoot(GameObject* object) {
    auto it = std::find_if(roots_.begin(), roots_.end(),
                           [object](const auto& r) { return r.get() == object; });
    if (it == roots_.end()) return nullptr;
    auto taken = std::move(*it);
    roots_.erase(it);
    return taken;
}

// Bit n of frameHooks_ puts the component on hook list n, so a value of 5 means lists 0 and 2.
// Entries start as not live, since Start has not run. UpdateEnabledState comes last because it may
// call Awake and OnEnable, which can already rely on the slots.
void Runtime::RegisterComponent(Component* c) {
    c->slot_ = components_.size();
    components_.push_back(c);
    for (int hook = 0; hook < Component::kFrameHookCount; ++hook) {
        if (!(c->frameHooks_ & (1u << hook))) continue;
        c->hookSlots_[hook] = hookLists_[hook].items.size();
        hookLists_[hook].items.push_back({c, false});
    }
    UpdateEnabledState(c);
}

void Runtime::UpdateEnabledState(Component* c) {
    // Awake comes with the object's first activation in the hierarchy, whether or
    // not the component itself is enabled; OnEnable follows it when it is.
    if (!c->awoken_ && !c->gone_ && c->gameObject_->activeInHierarchy_) {
        // Set before the call, so that a change of state made inside Awake does not run Awake a
        // second time.
        c->awoken_ = true;
        Guard("Awake", [c] { c->Awake(); });
    }
    // Worked out after Awake, which may have changed enabled_ or the object's activity.
    const bool should = !c->gone_ && c->awoken_ && c->enabled_ && c->gameObject_->activeInHierarchy_;
    if (should && !c->enableCalled_) {
        // The flag changes before the hook here and below, so a component that disables itself
        // inside OnEnable gets its matching OnDisable from the nested call.
        c->enableCalled_ = true;
        RefreshLive(c);
        QueueStart(c);
        Guard("OnEnable", [c] { c->OnEnable(); });
    } else if (!should && c->enableCalled_) {
        c->enableCalled_ = false;
        RefreshLive(c);
        Guard("OnDisable", [c] { c->OnDisable(); });
    }
}

// Stores the answer to started, enabled and not gone in the hook entries, so the update loops test
// a single flag. It must be called after a change to any of the three. The slot test skips entries
// that no longer belong to this component.
void Runtime::RefreshLive(Component* c) {
    const bool live = c->started_ && c->enableCalled_ && !c->gone_;
    for (int hook = 0; hook < Component::kFrameHookCount; ++hook) {
        auto& items = hookLists_[hook].items;
        const std::size_t slot = c->hookSlots_[hook];
        if ((c->frameHooks_ & (1u << hook)) && slot < items.size() && items[slot].component == c)
            items[slot].live = live;
    }
}

void Runtime::QueueStart(Component* c) {
    if (c->started_ || c->startQueued_) return;
    c->startQueued_ = true;
    pendingStart_.push_back(c);
}

void Runtime::RequestDestroy(Object* object) {
    // The flag drops repeated requests, so an object is queued once however often its destruction
    // is asked for.
    if (!object || object->destroyRequested_) return;
    object->destroyRequested_ = true;
    pendingDestroy_.emplace_back(object);
}

void Runtime::ProcessDestroys() {
    if (!HasDestroys()) return;
    if (!delayedDestroy_.empty()) {
        std::vector<Object*> due;
        std::erase_if(delayedDestroy_, [&](const DelayedDestroy& d) {
            if (d.target.IsGone()) return true;
            if (time_.time + kTolerance < d.due) return false;
            due.push_back(d.target.Get());
            return true;
        });
        for (Object* o : due) RequestDestroy(o);
    }
    // Hooks run here may ask for more destruction; it is handled in this same pass.
    for (std::size_t i = 0; i < pendingDestroy_.size(); ++i) {
        Object* o = pendingDestroy_[i].Get();
        // Already freed since the request, for example together with its parent earlier in this
        // loop.
        if (!o) continue;
        if (auto* go = dynamic_cast<GameObject*>(o)) {
            DestroyNow(go);
        } else if (auto* c = dynamic_cast<Component*>(o)) {
            DestroyNow(c);
        }
    }
    pendingDestroy_.clear();
}

void Runtime::DisableTree(GameObject* object) {
    // Cleared before the components are visited, because UpdateEnabledState reads it to decide on
    // OnDisable. Tasks are stopped after that hook, also for components that were already
    // disabled.
    object->activeInHierarchy_ = false;
    for (std::size_t i = 0; i < object->components_.size(); ++i) {
        Component* c = object->components_[i].get();
        if (c->gone_) continue;
        UpdateEnabledState(c);
        c->routines_.StopAll();
    }
    for (std::size_t i = 0; i < object->children_.size(); ++i) DisableTree(object->children_[i].get());
}

// Parents come before children. A component whose object was never active has had no Awake and so
// gets no OnDestroy.
void Runtime::DestroyTreeHooks(GameObject* object) {
    for (std::size_t i = 0; i < object->components_.size(); ++i) {
        Component* c = object->components_[i].get();
        if (c->gone_) continue;
        CancelInvokes(c, nullptr);
        if (c->awoken_) Guard("OnDestroy", [c] { c->OnDestroy(); });
    }
    for (std::size_t i = 0; i < object->children_.size(); ++i) {
        DestroyTreeHooks(object->children_[i].get());
    }
}

void Runtime::ForgetTree(GameObject* object) {
    object->gone_ = true;
    for (auto& c : object->components_) ForgetComponent(c.get());
    for (auto& child : object->children_) ForgetTree(child.get());
}

void Runtime::ForgetComponent(Component* c) {
    c->gone_ = true;
    c->enableCalled_ = false;
    // Repeated for tasks and delayed calls that OnDisable or OnDestroy started after the earlier
    // stop.
    c->routines_.StopAll();
    CancelInvokes(c, nullptr);
    if (c->slot_ < components_.size() && components_[c->slot_] == c) {
        // A null hole rather than an erase, since a loop may be walking this list by index right
        // now. The hook lists and pendingStart_ below are treated the same way.
        components_[c->slot_] = nullptr;
        ++componentHoles_;
    }
    for (int hook = 0; hook < Component::kFrameHookCount; ++hook) {
        auto& list = hookLists_[hook];
        const std::size_t slot = c->hookSlots_[hook];
        if ((c->frameHooks_ & (1u << hook)) && slot < list.items.size() && list.items[slot].component == c) {
            list.items[slot] = {nullptr, false};
            ++list.holes;
        }
    }
    if (c->startQueued_) {
        std::replace(pendingStart_.begin(), pendingStart_.end(), c, static_cast<Component*>(nullptr));
        c->startQueued_ = false;
    }
}

// Works in passes over the whole subtree: first every OnDisable, then every OnDestroy, then
// removal from the runtime's lists, and only then the memory. Hooks can therefore still reach
// other objects of the subtree. Marking the object gone first makes a repeated call from one of
// its hooks return at once.
void Runtime::DestroyNow(GameObject* object) {
    if (object->gone_) return;
    object->gone_ = true;
    Weak<GameObject> alive(object);
    DisableTree(object);
    DestroyTreeHooks(object);
    ForgetTree(object);
    std::unique_ptr<GameObject> owned;
    // The owner is searched only now, because the hooks may have changed the list of siblings or
    // roots.
    if (GameObject* parent = object->parent_) {
        auto& siblings = parent->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [object](const auto& s) { return s.get() == object; });
        if (it != siblings.end()) {
            owned = std::move(*it);
            siblings.erase(it);
        }
    } else {
        owned = TakeRoot(object);
    }
    owned.reset();
}

void Runtime::DestroyNow(Component* c) {
    if (c->gone_) return;
    GameObject* object = c->gameObject_;
    // Makes UpdateEnabledState see a component that should be off, so OnDisable runs if OnEnable
    // had run.
    c->enabled_ = false;
    UpdateEnabledState(c);
    c->routines_.StopAll();
    CancelInvokes(c, nullptr);
    if (c->awoken_) Guard("OnDestroy", [c] { c->OnDestroy(); });
    ForgetComponent(c);
    auto& list = object->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end()) {
        // Moved out before the erase, so the component's destructor runs only once the list is
        // whole again.
        std::unique_ptr<Component> owned = std::move(*it);
        list.erase(it);
    }
}

void Runtime::Compact() {
    // ForgetComponent makes holes in the hook lists along with one in components_, so this one
    // count covers them all. Closing holes changes slots: after [A, null, null, D], D moves from
    // slot 3 to 1. Do not call this while a pass is walking the lists.
    if (componentHoles_ == 0) return;
    std::size_t out = 0;
    for (Component* c : components_) {
        if (!c) continue;
        c->slot_ = out;
        components_[out++] = c;
    }
    components_.resize(out);
    componentHoles_ = 0;
    for (int hook = 0; hook < Component::kFrameHookCount; ++hook) {
        auto& list = hookLists_[hook];
        if (list.holes == 0) continue;
        out = 0;
        for (const HookEntry& entry : list.items) {
            if (!entry.component) continue;
            entry.component->hookSlots_[hook] = out;
            list.items[out++] = entry;
        }
        list.items.resize(out);
        list.holes = 0;
    }
}

// ---- delayed calls ---------------------------------------------------------

void Runtime::AddInvoke(Component* owner, std::string name, double delay, double period,
                        std::function<void()> fn) {
    if (owner->gone_) return;
    auto e = std::make_unique<InvokeEntry>();
    e->owner = owner;
    e->name = std::move(name);
    // A negative delay counts as zero. A call with no delay added from an Update runs later in the
    // same frame, because RunInvokes follows the updates; one added from another delayed call
    // waits for the next frame.
    e->due = time_.time + std::max(0.0, delay);
    e->period = period;
    e->fn = std::move(fn);
    invokes_.push_back(std::move(e));
}

// A null name cancels all of the owner's calls. Entries are only marked, and RunInvokes erases
// them after its loop, so a callback may cancel itself while its function is still running.
void Runtime::CancelInvokes(const Component* owner, const std::string_view* name) {
    for (auto& e : invokes_) {
        if (e->cancelled || e->owner != owner) continue;
        if (name && e->name != *name) continue;
        e->cancelled = true;
        invokesDirty_ = true;
    }
}

bool Runtime::HasInvoke(const Component* owner, const std::string_view* name) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const auto& e) {
        return !e->cancelled && e->owner == owner && (!name || e->name == *name);
    });
}

// ---- scenes ----------------------------------------------------------------

void Runtime::RegisterScene(int buildIndex, std::function<void()> build) {
    // A build index registered again replaces its builder.
    for (auto& [index, fn] : scenes_) {
        if (index == buildIndex) {
            fn = std::move(build);
            return;
        }
    }
    scenes_.emplace_back(buildIndex, std::move(build));
}

namespace {
std::string UnknownScene(int buildIndex) {
    return "Scene with build index " + std::to_string(buildIndex) +
           " couldn't be loaded because it is not registered.";
}
}  // namespace

void Runtime::LoadScene(int buildIndex) {
    const bool known = std::any_of(scenes_.begin(), scenes_.end(),
                                   [&](const auto& s) { return s.first == buildIndex; });
    if (!known) {
        Application::Log(LogType::Error, UnknownScene(buildIndex));
        return;
    }
    // Outside a frame nothing is walking the tree, so the load happens at once. Inside one it is
    // queued for the end of the current frame, after the component passes.
    if (!inFrame_) {
        DoLoadScene(buildIndex);
        return;
    }
    sceneRequests_.push_back({buildIndex, nullptr, time_.frameCount});
}

std::shared_ptr<AsyncOperation> Runtime::LoadSceneAsync(int buildIndex) {
    const bool known = std::any_of(scenes_.begin(), scenes_.end(),
                                   [&](const auto& s) { return s.first == buildIndex; });
    if (!known) {
        Application::Log(LogType::Error, UnknownScene(buildIndex));
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    // A request made between frames counts as made in the next one, so at least one whole frame
    // passes before the load. Asked for inside frame 10, the scene loads at the end of frame 11;
    // asked for after frame 10 has ended, at the end of frame 12.
    const std::int64_t requestFrame = inFrame_ ? time_.frameCount : time_.frameCount + 1;
    sceneRequests_.push_back({buildIndex, op, requestFrame + 1});
    return op;
}

void Runtime::ProcessSceneLoads() {
    for (std::size_t i = 0; i < sceneRequests_.size();) {
        if (sceneRequests_[i].loadFrame > time_.frameCount) {
            if (sceneRequests_[i].operation) sceneRequests_[i].operation->SetProgress(0.9f);
            ++i;
            continue;
        }
        // Taken out of the queue before loading, because a builder or hook may queue more requests
        // and move the storage. A LoadScene made there is due in the current frame, so this same
        // loop handles it.
        SceneRequest request = std::move(sceneRequests_[i]);
        sceneRequests_.erase(sceneRequests_.begin() + static_cast<std::ptrdiff_t>(i));
        DoLoadScene(request.buildIndex);
        // Completed after the load, so whoever sees the operation done finds the new scene in
        // place.
        if (request.operation) request.operation->Complete();
    }
}

void Runtime::DoLoadScene(int buildIndex) {
    std::function<void()> build;
    for (auto& [index, fn] : scenes_) {
        // Copied, because the builder may register scenes itself and so replace or move the stored
        // function while it runs.
        if (index == buildIndex) build = fn;
    }
    // Gathered as weak handles first: destroying one root changes roots_, and its hooks may
    // destroy others on this list. Persistent roots are left alone.
    std::vector<Weak<GameObject>> doomed;
    for (auto& root : roots_) {
        if (!root->persistent_) doomed.emplace_back(root.get());
    }
    for (auto& w : doomed) {
        if (GameObject* o = w.Get()) DestroyNow(o);
    }
    // Set before the builder runs, so the builder already sees the new scene as active. If it
    // throws, the error is logged and sceneLoaded_ is still raised.
    activeScene_ = buildIndex;
    if (build) Guard("scene", build);
    Guard("sceneLoaded", [&] { sceneLoaded_.Raise(buildIndex); });
}

}  // namespace Palquin::Platform::Engine
