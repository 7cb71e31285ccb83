#pragma once

// The animation step of one runtime (step 6 of its frame): first its tween
// manager, then every enabled animator, in the order they were enabled. Each
// `Runtime` owns one, made with it and gone with it, so tweens and animators
// never outlive their world or leak into the next test's.
//
//   Tweens().To<float>(*image, [](Image& i) { return i.color.a; },
//                      [](Image& i, float a) { i.color.a = a; }, 0.0f, 0.5f);   // advanced from now on
//
// Main thread only.

#include "Platform/Animation/TweenManager.h"
#include "Platform/Engine/AnimationStep.h"

#include <vector>

namespace Palquin::Platform::Engine {
class Runtime;
}

namespace Palquin::Platform::Animation {

class Animator;

class AnimationSystem final : public Engine::AnimationStep {
public:
    AnimationSystem() = default;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    // The current runtime's; throws std::logic_error when there is no runtime.
    static AnimationSystem& Current();
    // `runtime`'s, made on first use.
    static AnimationSystem& Of(Engine::Runtime& runtime);

    TweenManager& tweens() { return tweens_; }

    // One animation step; the runtime runs it once a frame.
    void Step(float deltaTime, float unscaledDeltaTime) override;
    // True when a step would do nothing (no tween, no animator); the runtime skips it.
    bool idle() const override { return animators_.empty() && tweens_.idle(); }
    void Clear() override { tweens_.Clear(); }

    // Animators come in when enabled and go when disabled or destroyed.
    void Register(Animator* animator);
    void Unregister(Animator* animator);

private:
    TweenManager tweens_;
    std::vector<Animator*> animators_;  // null slots are swept after a step
    bool stepping_ = false;
    bool holes_ = false;
};

// The current runtime's tween manager.
TweenManager& Tweens();

}  // namespace Palquin::Platform::Animation
