#pragma once

// The frame driver: owns the scene tree and runs one frame at a time.
//
//   Runtime runtime(std::make_shared<SteadyClock>());
//   while (!Application::quitRequested()) runtime.RunFrame();   // the app uses RunPaced
//
// Frame order (each RunFrame):
//   1. time advances: frameCount + 1, deltaTime = min(clock step, maximumDeltaTime) x timeScale
//   2. FramePhase::Input hooks (HTTP polling, touches, the back key)
//   3. Start for components that became enabled and active, then Update of every
//      enabled, active component in creation order (a component made during Start
//      gets its own Start there too; one made during Update starts next frame)
//   4. delayed calls (Invoke) whose due time has come
//   5. tasks whose wait is satisfied, in the order they started waiting
//   6. the runtime's animation step (its tweens, then its animators, firing their
//      events; see AnimationSystem.h), then FramePhase::Animation hooks
//   7. LateUpdate of every enabled, active component, then the interface pass:
//      OnGUI of every enabled, active component (immediate-mode overlays, keyboard
//      polling), in creation order
//   8. end of frame: tasks waiting for the end of the frame (a task that starts
//      waiting for the end of the frame while this step runs is resumed at the end
//      of the next frame); then deferred destruction; then a requested scene load;
//      then FramePhase::FrameEnd hooks (a renderer would draw here)
// Only components whose class overrides Update, LateUpdate or OnGUI are visited in
// that pass, and a task waiting for a time is looked at only once it is due, so idle
// components and sleeping tasks cost next to nothing a frame.
// Work added in a step for that same step waits for the next frame (a NextFrame
// wait started in step 3 resumes in step 5 of the next frame, not this one).
//
// One runtime is current at a time (the last one made); the static facades (Time,
// Application, SceneManager, Random, GameObject::Create, Tweens) use it. The
// runtime owns everything of its world: objects, tasks, delayed calls, and the
// animation step with its tween manager; nothing of it is process-wide. Main thread only,
// apart from what AsyncOperation allows.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Engine/AnimationStep.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/Clock.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Random.h"
#include "Platform/Engine/Routine.h"

namespace Palquin::Platform::Engine {

enum class FramePhase { Input, Animation, FrameEnd };

namespace Detail {
// Registered waits of one kind of step. Removal only clears the slot; the list is
// compacted after each pass, so nothing is erased under the loop.
class WaitList {
public:
    void Add(WaitNode& node);
    void Remove(WaitNode& node);
    void Compact() {
        if (holes_ == 0) return;
        if (holes_ == nodes_.size()) {  // every wait left (the usual case: the one waiting task resumed)
            nodes_.clear();
            holes_ = 0;
            return;
        }
        Squeeze();
    }
    void DetachAll();
    std::size_t size() const { return nodes_.size(); }
    WaitNode* at(std::size_t i) const { return nodes_[i]; }
    void Clear(std::size_t i);

private:
    void Squeeze();
    std::vector<WaitNode*> nodes_;
    std::size_t holes_ = 0;
};

// Waits for a time, as a binary min-heap on the due time: a frame looks only at the
// earliest, so a wait costs nothing until it is due. A node knows its index, so a
// cancelled task leaves the heap at once.
class DeadlineHeap {
public:
    void Add(WaitNode& node);
    void Remove(WaitNode& node);
    bool empty() const { return nodes_.empty(); }
    const WaitNode& top() const { return *nodes_.front(); }
    WaitNode& Pop();
    void DetachAll();
    std::size_t size() const { return nodes_.size(); }

private:
    void Place(std::size_t i, WaitNode* node);
    void SiftUp(std::size_t i);
    void SiftDown(std::size_t i);
    std::vector<WaitNode*> nodes_;
};
}  // namespace Detail

class Runtime {
public:
    explicit Runtime(std::shared_ptr<IClock> clock = std::make_shared<SteadyClock>());
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    // Frees every object and stops every task without calling hooks (DestroyAll first
    // for an orderly end with OnDisable and OnDestroy).
    ~Runtime();
    // Destroys every object now, survivors of scene loads included, with their hooks.
    void DestroyAll();
    // Destruction at once, hooks included; for teardown outside the object's own
    // hooks and tasks (Object::Destroy is the normal, deferred way).
    void DestroyImmediate(Object* object);

    static Runtime& Current();
    static Runtime* TryCurrent() { return current_.load(std::memory_order_relaxed); }
    // The thread that made the runtime: the main thread.
    bool onMainThread() const { return std::this_thread::get_id() == mainThread_; }

    void RunFrame();
    bool inFrame() const { return inFrame_; }
    // Runs frames paced on the runtime's clock at Application::targetFrameRate (60 when
    // unset), until Quit or `maxFrames` frames (negative: no limit). Returns the frames run.
    long RunPaced(long maxFrames);

    // Calls `hook` at its phase every frame while the subscription lives.
    Subscription AddFrameHook(FramePhase phase, std::function<void()> hook);

    // Platform notices, delivered at once to enabled, active components.
    void SetApplicationPaused(bool paused);
    void SetApplicationFocus(bool focused);

    IClock& clock() const { return *clock_; }
    // Step 6's system; none until the animation library makes one (AnimationSystem::Of).
    AnimationStep* animationStep() const { return animation_.get(); }
    void SetAnimationStep(std::unique_ptr<AnimationStep> step) { animation_ = std::move(step); }
    // The clock's reading when the current (or last) frame began: work that spreads
    // itself over frames measures its share of a frame from here.
    std::chrono::nanoseconds frameStartClock() const { return lastFrameClock_; }
    ApplicationState& application() { return application_; }
    RandomSource& random() { return *random_; }
    void SetRandomSource(std::unique_ptr<RandomSource> source) { random_ = std::move(source); }

    // Time as the Time facade reports it.
    struct TimeState {
        double time = 0;
        double deltaTime = 0;
        double unscaledTime = 0;
        double unscaledDeltaTime = 0;
        std::int64_t frameCount = 0;
        double timeScale = 1;
        double maximumDeltaTime = 1.0 / 3.0;
    };
    const TimeState& time() const { return time_; }
    TimeState& mutableTime() { return time_; }
    double realtimeSinceStartup() const;

    // Scenes (see SceneManager.h).
    void RegisterScene(int buildIndex, std::function<void()> build);
    void LoadScene(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    int activeSceneBuildIndex() const { return activeScene_; }
    Event<int>& sceneLoaded() { return sceneLoaded_; }

    std::size_t rootCount() const { return roots_.size(); }
    GameObject* GetRoot(std::size_t index) const {
        return index < roots_.size() ? roots_[index].get() : nullptr;
    }
    std::size_t liveComponentCount() const { return components_.size() - componentHoles_; }

    // Reports an exception that left a hook or a task to the log callback.
    void ReportException(std::exception_ptr error, const char* where);

private:
    friend class GameObject;
    friend class Component;
    friend class Object;
    friend class RectTransform;
    friend void Detail::RegisterWait(Detail::WaitNode&);
    friend void Detail::UnregisterWait(Detail::WaitNode&);

    struct InvokeEntry {
        Component* owner;
        std::string name;
        double due;
        double period;  // 0: once
        std::function<void()> fn;
        bool cancelled = false;
    };
    struct DelayedDestroy {
        Weak<Object> target;
        double due;
    };
    struct SceneRequest {
        int buildIndex;
        std::shared_ptr<AsyncOperation> operation;
        std::int64_t loadFrame;  // load at the end of this frame
    };

    // Tree and components.
    GameObject* CreateObject(std::string name, GameObject* parent, bool active);
    void AddRoot(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> TakeRoot(GameObject* object);
    void RegisterComponent(Component* component);
    void ComponentBecameLive(Component* component);
    void UpdateEnabledState(Component* component);
    void QueueStart(Component* component);
    void RefreshLive(Component* component);
    void RequestDestroy(Object* object);
    void DestroyNow(GameObject* object);
    void DestroyNow(Component* component);
    void DisableTree(GameObject* object);
    void DestroyTreeHooks(GameObject* object);
    void ForgetTree(GameObject* object);
    void ForgetComponent(Component* component);
    void ProcessDestroys();
    bool HasDestroys() const { return !delayedDestroy_.empty() || !pendingDestroy_.empty(); }
    void ProcessSceneLoads();
    void DoLoadScene(int buildIndex);
    void Compact();

    // Hook calls guarded against exceptions.
    template <typename F>
    void Guard(const char* where, F&& f);
    void CallStart(Component* c);

    // Frame steps.
    void AdvanceTime();
    void RunStarts();
    void RunUpdates(bool late);
    void RunInterfacePass();
    void RunInvokes();
    void ResumeWaits();
    // Resumes the polled wait at `at` of frameWaits_ when its condition holds (one
    // registered in this frame waits for the next).
    void ResumeIfReady(Detail::WaitNode* node, std::size_t at, std::int64_t frame);
    void CollectDue(Detail::DeadlineHeap& heap, double now);
    void ResumeEndOfFrameWaits();
    void RaiseHooks(FramePhase phase);

    // Delayed calls.
    void AddInvoke(Component* owner, std::string name, double delay, double period, std::function<void()> fn);
    void CancelInvokes(const Component* owner, const std::string_view* name);
    bool HasInvoke(const Component* owner, const std::string_view* name) const;

    static std::atomic<Runtime*> current_;
    std::thread::id mainThread_ = std::this_thread::get_id();
    Runtime* previous_ = nullptr;
    std::shared_ptr<IClock> clock_;
    std::chrono::nanoseconds startClock_{};
    std::chrono::nanoseconds lastFrameClock_{};
    TimeState time_;
    bool inFrame_ = false;

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> components_;  // creation order; null slots until compaction
    std::size_t componentHoles_ = 0;
    // The components whose class overrides Update, LateUpdate, OnGUI: creation order,
    // null slots until compaction. Each entry caches whether the component is started,
    // enabled and active, so a pass reads one array and touches only live components.
    struct HookEntry {
        Component* component;
        bool live;
    };
    struct HookList {
        std::vector<HookEntry> items;
        std::size_t holes = 0;
    };
    HookList hookLists_[Component::kFrameHookCount];
    std::vector<Component*> pendingStart_;
    std::vector<Weak<Object>> pendingDestroy_;
    std::vector<DelayedDestroy> delayedDestroy_;
    std::vector<std::unique_ptr<InvokeEntry>> invokes_;
    bool invokesDirty_ = false;
    // Waits polled each frame (next frame, a condition, an operation), waits for a
    // time, and the time waits that came due this frame; every wait carries the
    // sequence number of its registration, so step 5 resumes in that order.
    Detail::WaitList frameWaits_;
    Detail::DeadlineHeap scaledWaits_;
    Detail::DeadlineHeap realtimeWaits_;
    Detail::WaitList dueWaits_;
    std::vector<Detail::WaitNode*> dueScratch_;
    std::uint64_t waitSequence_ = 0;
    Detail::WaitList endOfFrameWaits_;
    Event<> hooks_[3];

    std::vector<std::pair<int, std::function<void()>>> scenes_;
    std::vector<SceneRequest> sceneRequests_;
    int activeScene_ = -1;
    Event<int> sceneLoaded_;

    ApplicationState application_;
    std::unique_ptr<RandomSource> random_;
    // Freed after the objects, whose animators unregister from it.
    std::unique_ptr<AnimationStep> animation_;
};

}  // namespace Palquin::Platform::Engine
