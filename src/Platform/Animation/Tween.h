#pragma once

// Handles to running tweens and sequences. A handle is a cheap shared
// reference: copies control the same tween, and a handle may outlive it
// (every call on a killed tween does nothing). Main thread only.
//
//   Tween t = tweens.To<float>(getAlpha, setAlpha, 0.0f, 0.5f).SetEase(Ease::InSine).OnComplete(hide);
//   Sequence s = tweens.NewSequence();
//   s.Append(moveUp).Join(fadeIn).AppendInterval(0.2f).AppendCallback(done);
//
// Settings (Set..., On...) are read when the tween starts, except easing and
// callbacks, which may change at any time. A tween inside a sequence is played
// by it: its own Play, Pause, Kill and the like are ignored.
// Sequences ease linearly unless given an easing (a tween's default is OutQuad).

#include "Platform/Animation/Ease.h"
#include "Platform/Animation/TweenCore.h"

#include <functional>
#include <memory>
#include <string>

namespace Palquin::Platform::Engine {
class AsyncOperation;
class Object;
}

namespace Palquin::Platform::Animation {

class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<Detail::TweenCore> core) : core_(std::move(core)) {}

    explicit operator bool() const { return core_ != nullptr; }
    bool operator==(const Tween& other) const { return core_ == other.core_; }

    Tween& SetDelay(float seconds);
    Tween& SetEase(Easing easing);
    // loops < 0 plays for ever; 0 counts as 1.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetId(std::string id);
    // Kill(target) and Kill(owner) on the manager find the tween by either.
    Tween& SetTarget(const void* target, const void* owner = nullptr);
    // True: advanced by unscaled (real) time.
    Tween& SetUpdate(bool ignoreTimeScale);
    // True (the default): killed once it completes playing forwards.
    Tween& SetAutoKill(bool autoKill = true);
    // The end value is added to the start value.
    Tween& SetRelative(bool relative = true);
    // Once `alive` expires (or `object` is destroyed) the tween writes nothing more
    // and is killed without completing.
    Tween& SetLink(std::weak_ptr<const void> alive);
    Tween& SetLink(const Engine::Object* object);

    // The first time the tween starts (after its delay); not again on replays.
    Tween& OnStart(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnStepComplete(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnKill(std::function<void()> fn);

    void Play();
    void Pause();
    void TogglePause();
    void PlayForward();
    // Runs towards the start and stops there (paused, not killed).
    void PlayBackwards();
    // Back to the start values, paused; with `includeDelay` the delay waits again.
    void Rewind(bool includeDelay = true);
    void Restart(bool includeDelay = true);
    // Jumps to the end, firing what lies between; an endless tween ends with its current pass.
    void Complete();
    // Stops the tween where it is; with `complete` it completes first.
    void Kill(bool complete = false);
    // Moves the play head (seconds from the start, delay included).
    void Goto(float position, bool andPlay = false);

    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsBackwards() const;
    bool IsNested() const;
    // Length without the delay; `includeLoops` false gives one pass. Infinite for endless loops.
    float Duration(bool includeLoops = true) const;
    // Time played without the delay; `includeLoops` false gives the time in the current pass.
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;
    float Delay() const;
    std::string Id() const;

    // Done once the tween completes or is killed; a task can co_await it.
    std::shared_ptr<Engine::AsyncOperation> WaitForCompletion() const;

    Detail::TweenCore* core() const { return core_.get(); }
    const std::shared_ptr<Detail::TweenCore>& shared() const { return core_; }

protected:
    // Null when the handle is empty or the tween is nested (its sequence plays it).
    Detail::TweenCore* Controllable() const;

    std::shared_ptr<Detail::TweenCore> core_;
};

class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<Detail::SequenceCore> core) : Tween(std::move(core)) {}

    // Adding works until the sequence starts (its first update); a tween that
    // has started, was killed or already sits in a sequence is not taken.
    Sequence& Append(const Tween& tween);
    // At the start time of the tween added last.
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float at, const Tween& tween);
    // Shifts everything already in by the tween's length.
    Sequence& Prepend(const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float at, std::function<void()> callback);

private:
    Detail::SequenceCore* Seq() const;
};

}  // namespace Palquin::Platform::Animation
