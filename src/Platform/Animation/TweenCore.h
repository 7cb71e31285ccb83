#pragma once

// The state machine behind every tween and sequence. Users hold `Tween` or
// `Sequence` handles (Tween.h); this header is shared with them because the
// typed tweeners are templates. Main thread only.
//
// A tween's time line is: delay, then `loops` passes of `duration`. `fullPosition` is
// the play head on that line; MoveTo() moves it and fires what it crosses, in
// time order, so a long frame gives the same callbacks as many short ones.

#include "Platform/Animation/Ease.h"
#include "Platform/Engine/Object.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Palquin::Platform::Engine {
class AsyncOperation;
}

namespace Palquin::Platform::Animation {

class TweenManager;

enum class LoopType {
    Restart,      // each pass starts again from the start value
    Yoyo,         // every other pass runs back to the start value
    Incremental,  // each pass continues from where the previous ended
};

namespace Detail {

class SequenceCore;

class TweenCore {
public:
    TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;
    virtual ~TweenCore();

    // ---- state, hot first: Update reads these for every tween every frame
    bool active = true;       // false once killed
    bool playing = true;
    bool backwards = false;
    bool started = false;     // OnStart fired, start values read
    bool complete = false;
    bool fresh = true;        // not yet advanced by the manager
    bool skipFirstAdvance = true;  // made outside an update: its time starts in the next one
    bool unscaledTime = false;
    bool autoKill = true;
    bool relative = false;
    bool linked = false;        // to a weak pointer (checked on the full path only)
    bool objectLinked = false;  // to an engine object (checked every frame)
    float fullPosition = 0;
    int loopIndex = 0;
    float passStart = 0;  // where the current pass began on the time line
    float fastUntil = 0;  // where it ends; 0 when MoveTo must take the full path
    SequenceCore* parent = nullptr;
    TweenManager* manager = nullptr;
    Engine::Weak<const Engine::Object> linkObject;

    // ---- settings (taken into account until the tween starts, loops and easing at any time)
    float delay = 0;
    float duration = 0;
    int loops = 1;  // < 0: endless
    LoopType loopType = LoopType::Restart;
    Easing easing;
    std::function<void()> onUpdate;

    // Seldom used, kept apart so the per-frame data stays small.
    struct Extras {
        std::string id;
        const void* target = nullptr;
        const void* owner = nullptr;  // the object the target belongs to (a game object)
        std::weak_ptr<const void> link;
        std::function<void()> onStart, onStepComplete, onComplete, onKill;
        std::shared_ptr<Engine::AsyncOperation> done;
    };
    Extras& extras() {
        if (!extras_) extras_ = std::make_unique<Extras>();
        return *extras_;
    }
    const void* Target() const { return extras_ ? extras_->target : nullptr; }
    const void* Owner() const { return extras_ ? extras_->owner : nullptr; }
    bool Matches(const void* key) const { return extras_ && key && (extras_->target == key || extras_->owner == key); }
    const std::string& Id() const;

    bool Infinite() const { return loops < 0; }
    // Delay plus every pass; infinite for endless loops.
    float TotalDuration() const;
    // The part a sequence lays out: endless loops count as one pass.
    float Span() const;
    bool LinkLost() const {
        return (objectLinked && linkObject.IsGone()) || (linked && extras_ && extras_->link.expired());
    }

    // Moves the play head and fires what it crosses. `silent` only sets values
    // (rewinds and sequence loop resets) and never starts a tween that had not started.
    void MoveTo(float position, bool silent = false);
    void Advance(float dt) {
        if (playing && active) MoveTo(backwards ? fullPosition - dt : fullPosition + dt);
    }

    void Kill(bool complete);
    void Complete();
    void Rewind(bool includeDelay);
    void Restart(bool includeDelay);
    void Goto(float position, bool andPlay);
    void FinishAsync();

    std::shared_ptr<Engine::AsyncOperation> WaitForCompletion();

protected:
    virtual void Startup() {}
    // Shows the value of pass `loop` at `local` seconds into it (0..duration).
    virtual void Render(int loop, float local, bool silent) = 0;
    // The play head wrapped from pass `loop - 1` into `loop` (forwards) or back.
    virtual void EnterLoop(int /*loop*/, bool /*forwards*/) {}
    // Time 0..1 through pass `loop` at `local`, yoyo applied; Progress eases it.
    float Phase(int loop, float local) const {
        float p = duration > 0 ? local / duration : 1.0f;
        if (loopType == LoopType::Yoyo && (loop & 1)) p = 1.0f - p;
        return p;
    }
    float Progress(int loop, float local) const { return easing(Phase(loop, local)); }

private:
    void Fire(std::function<void()> Extras::*which);
    std::unique_ptr<Extras> extras_;
};

template <class T>
concept HasStaticLerp = requires(const T& a, const T& b, float t) {
    { T::Lerp(a, b, t) } -> std::convertible_to<T>;
};

template <class T>
T LerpValue(const T& a, const T& b, float t) {
    if constexpr (HasStaticLerp<T>) return T::Lerp(a, b, t);
    else return a + (b - a) * t;
}

// Relative ends and incremental loops need addition; values without it (colours)
// ignore those two settings.
template <class T>
concept Additive = requires(const T& a, const T& b, float k) {
    { a + b } -> std::convertible_to<T>;
    { (a - b) * k } -> std::convertible_to<T>;
};

// A tween from the value read at start to `end`.
template <class T>
class Tweener final : public TweenCore {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    Tweener(Getter getter, Setter setter, T end) : get_(std::move(getter)), set_(std::move(setter)), end_(end) {}

    void SetFrom(T from) {
        from_ = from;
        hasFrom_ = true;
    }
    // Lets the end depend on the start (shortest-way rotations).
    void SetAdjust(std::function<void(const T& start, T& end)> adjust) { adjust_ = std::move(adjust); }

protected:
    void Startup() override {
        start_ = hasFrom_ ? from_ : (get_ ? get_() : T{});
        if constexpr (Additive<T>) {
            if (relative) end_ = start_ + end_;
        }
        if (adjust_) adjust_(start_, end_);
    }
    void Render(int loop, float local, bool /*silent*/) override {
        const float e = Progress(loop, local);
        T value = LerpValue(start_, end_, e);
        if constexpr (Additive<T>) {
            if (loopType == LoopType::Incremental && loop > 0)
                value = value + (end_ - start_) * static_cast<float>(loop);
        }
        if (set_) set_(value);
    }

private:
    Getter get_;
    Setter set_;
    T start_{};
    T end_;
    T from_{};
    bool hasFrom_ = false;
    std::function<void(const T&, T&)> adjust_;
};

// The value is fn(value read at start, t, eased t): punches and shakes.
template <class T>
class FunctionTweener final : public TweenCore {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;
    using Function = std::function<T(const T& start, float t, float eased)>;

    FunctionTweener(Getter getter, Setter setter, Function fn)
        : get_(std::move(getter)), set_(std::move(setter)), fn_(std::move(fn)) {}

protected:
    void Startup() override { start_ = get_ ? get_() : T{}; }
    void Render(int loop, float local, bool /*silent*/) override {
        const float t = Phase(loop, local);
        if (set_) set_(fn_(start_, t, easing(t)));
    }

private:
    Getter get_;
    Setter set_;
    Function fn_;
    T start_{};
};

// A time line of tweens and callbacks.
class SequenceCore final : public TweenCore {
public:
    SequenceCore() { easing = Easing(Ease::Linear); }
    ~SequenceCore() override;

    // Each returns false (and changes nothing) once the sequence has started,
    // or when the tween is unusable: killed, started, already nested.
    bool Insert(float at, const std::shared_ptr<TweenCore>& tween);
    bool Append(const std::shared_ptr<TweenCore>& tween) { return Insert(duration, tween); }
    bool Join(const std::shared_ptr<TweenCore>& tween) { return Insert(lastStart_, tween); }
    bool Prepend(const std::shared_ptr<TweenCore>& tween);
    bool AppendInterval(float seconds);
    bool PrependInterval(float seconds);
    bool InsertCallback(float at, std::function<void()> callback);
    bool AppendCallback(std::function<void()> callback) { return InsertCallback(duration, std::move(callback)); }

    void KillChildren();
    bool Contains(const void* targetOrOwner) const;

protected:
    void Render(int loop, float local, bool silent) override;
    void EnterLoop(int loop, bool forwards) override;

private:
    struct Child {
        float start;
        std::shared_ptr<TweenCore> tween;
    };
    struct Callback {
        float at;
        std::uint64_t order;
        std::function<void()> fn;
    };

    bool Editable() const { return !started && active; }
    void Shift(float seconds);
    void Prepare();
    void Run(float to, bool silent);
    void Visit(float point, bool forwards, bool silent);
    void Reset(bool toEnd);

    std::vector<Child> children_;    // sorted by start, stable
    std::vector<Callback> callbacks_;  // sorted by time, stable
    std::vector<float> points_;      // every start, end and callback time
    bool prepared_ = false;
    float lastStart_ = 0;
    float head_ = 0;       // position on the inner time line
    bool entered_ = false; // the time line's start has been visited (callbacks at 0)
    std::uint64_t nextOrder_ = 0;
};

}  // namespace Detail
}  // namespace Palquin::Platform::Animation
