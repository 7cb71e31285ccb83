#include "Platform/Animation/AnimationSystem.h"

#include "Platform/Animation/Animator.h"
#include "Platform/Engine/Runtime.h"

#include <algorithm>
#include <memory>

namespace Palquin::Platform::Animation {

AnimationSystem& AnimationSystem::Current() { return Of(Engine::Runtime::Current()); }

AnimationSystem& AnimationSystem::Of(Engine::Runtime& runtime) {
    // The runtime holds no other animation step, so the cast is exact.
    if (!runtime.animationStep()) runtime.SetAnimationStep(std::make_unique<AnimationSystem>());
    return static_cast<AnimationSystem&>(*runtime.animationStep());
}

void AnimationSystem::Step(float deltaTime, float unscaledDeltaTime) {
    tweens_.Update(deltaTime, unscaledDeltaTime);
    if (stepping_) return;
    stepping_ = true;
    // Animators enabled by an event wait for the next step.
    const std::size_t n = animators_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i];
        if (!a) continue;
        a->Advance(a->updateMode == Animator::UpdateMode::UnscaledTime ? unscaledDeltaTime : deltaTime);
    }
    stepping_ = false;
    if (holes_) {
        holes_ = false;
        std::erase(animators_, nullptr);
    }
}

void AnimationSystem::Register(Animator* animator) {
    if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end())
        animators_.push_back(animator);
}

void AnimationSystem::Unregister(Animator* animator) {
    for (auto& a : animators_) {
        if (a == animator) {
            a = nullptr;
            holes_ = true;
        }
    }
    if (!stepping_ && holes_) {
        holes_ = false;
        std::erase(animators_, nullptr);
    }
}

TweenManager& Tweens() { return AnimationSystem::Current().tweens(); }

}  // namespace Palquin::Platform::Animation
