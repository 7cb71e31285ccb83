#pragma once

// Step 6 of a runtime's frame, as the runtime sees it: the animation library
// implements it (Animation::AnimationSystem) and makes one per runtime on first
// use, so the engine never includes the library that builds on it.
//
//   if (!runtime.animationStep()) runtime.SetAnimationStep(std::make_unique<AnimationSystem>());
//
// Owned by its runtime, freed after the runtime's objects. Main thread only.

namespace Palquin::Platform::Engine {

class AnimationStep {
public:
    virtual ~AnimationStep() = default;
    // One step; the runtime runs it once a frame unless `idle`.
    virtual void Step(float deltaTime, float unscaledDeltaTime) = 0;
    // True when a step would do nothing; the runtime then skips it.
    virtual bool idle() const = 0;
    // Drops every pending animation unheard (the runtime's teardown: their
    // callbacks may point into objects already freed).
    virtual void Clear() = 0;
};

}  // namespace Palquin::Platform::Engine
