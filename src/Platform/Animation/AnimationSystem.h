#pragma once

// Drives animation in the runtime's animation step (step 6 of the frame): first
// the app-wide tween manager, then every enabled animator, in the order they
// were enabled. It hooks itself into the current runtime the first time tweens
// or animators are used there; a new runtime gets a clean start (tweens left
// from the previous one are dropped without callbacks).
//
//   Tweens().To<float>(get, set, 1.0f, 0.5f);   // advanced each frame from now on
//
// Main thread only.

#include "Platform/Animation/TweenManager.h"

namespace Palquin::Platform::Engine {
class Runtime;
}

namespace Palquin::Platform::Animation {

class Animator;

class AnimationSystem {
public:
    // Hooks into the current runtime unless already hooked there; nothing without one.
    static void EnsureAttached();
    // One animation step: what the frame hook runs.
    static void Step(float deltaTime, float unscaledDeltaTime);

    static void Register(Animator* animator);
    static void Unregister(Animator* animator);
};

// The app-wide tween manager, advanced by the current runtime.
TweenManager& Tweens();

}  // namespace Palquin::Platform::Animation
