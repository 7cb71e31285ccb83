#include "Platform/Animation/AnimationSystem.h"

#include "Platform/Animation/Animator.h"
#include "Platform/Engine/Runtime.h"
#include "Platform/Engine/Time.h"

#include <algorithm>
#include <vector>

namespace Palquin::Platform::Animation {

namespace {
struct State {
    Engine::Runtime* runtime = nullptr;
    Engine::Subscription hook;
    std::vector<Animator*> animators;  // null slots are swept after a step
    bool stepping = false;
    bool holes = false;
};

State& state() {
    static State s;
    return s;
}
}  // namespace

void AnimationSystem::EnsureAttached() {
    State& s = state();
    Engine::Runtime* current = Engine::Runtime::TryCurrent();
    if (!current) return;
    if (current == s.runtime && s.hook.IsActive()) return;
    // A different world (or the same address reused by a new runtime).
    TweenManager::Default().Clear();
    s.runtime = current;
    s.hook = current->AddFrameHook(Engine::FramePhase::Animation, [] {
        Step(Engine::Time::deltaTime(), Engine::Time::unscaledDeltaTime());
    });
}

void AnimationSystem::Step(float deltaTime, float unscaledDeltaTime) {
    State& s = state();
    TweenManager::Default().Update(deltaTime, unscaledDeltaTime);
    if (s.stepping) return;
    s.stepping = true;
    // Animators enabled by an event wait for the next step.
    const std::size_t n = s.animators.size();
    for (std::size_t i = 0; i < n; ++i) {
        Animator* a = s.animators[i];
        if (!a) continue;
        a->Advance(a->updateMode == Animator::UpdateMode::UnscaledTime ? unscaledDeltaTime : deltaTime);
    }
    s.stepping = false;
    if (s.holes) {
        s.holes = false;
        std::erase(s.animators, nullptr);
    }
}

void AnimationSystem::Register(Animator* animator) {
    EnsureAttached();
    State& s = state();
    if (std::find(s.animators.begin(), s.animators.end(), animator) == s.animators.end())
        s.animators.push_back(animator);
}

void AnimationSystem::Unregister(Animator* animator) {
    State& s = state();
    for (auto& a : s.animators) {
        if (a == animator) {
            a = nullptr;
            s.holes = true;
        }
    }
    if (!s.stepping && s.holes) {
        s.holes = false;
        std::erase(s.animators, nullptr);
    }
}

TweenManager& Tweens() {
    AnimationSystem::EnsureAttached();
    return TweenManager::Default();
}

}  // namespace Palquin::Platform::Animation
