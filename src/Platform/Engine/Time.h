#pragma once

// The current frame's time, read from the current runtime.
//
//   position += speed * Time::deltaTime();
//   if (Time::unscaledTime() - shownAt >= 3.0f) Hide();
//
// `time` and `deltaTime` are scaled by `timeScale` (and deltaTime clamped to
// maximumDeltaTime); the unscaled pair is not. All values are fixed for the
// frame except `realtimeSinceStartup`, which reads the clock. Main thread only.

#include <cstdint>

namespace Palquin::Platform::Engine {

struct Time {
    static float time();
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float realtimeSinceStartup();
    static double timeAsDouble();
    static double unscaledTimeAsDouble();
    static int frameCount();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
};

}  // namespace Palquin::Platform::Engine
