#include "Platform/Engine/Time.h"

#include "Platform/Engine/Runtime.h"

namespace Palquin::Platform::Engine {

float Time::time() { return static_cast<float>(Runtime::Current().time().time); }
float Time::deltaTime() { return static_cast<float>(Runtime::Current().time().deltaTime); }
float Time::unscaledTime() { return static_cast<float>(Runtime::Current().time().unscaledTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(Runtime::Current().time().unscaledDeltaTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(Runtime::Current().realtimeSinceStartup()); }
double Time::timeAsDouble() { return Runtime::Current().time().time; }
double Time::unscaledTimeAsDouble() { return Runtime::Current().time().unscaledTime; }
int Time::frameCount() { return static_cast<int>(Runtime::Current().time().frameCount); }
float Time::timeScale() { return static_cast<float>(Runtime::Current().time().timeScale); }
void Time::SetTimeScale(float scale) { Runtime::Current().mutableTime().timeScale = scale < 0 ? 0 : scale; }
float Time::maximumDeltaTime() { return static_cast<float>(Runtime::Current().time().maximumDeltaTime); }
void Time::SetMaximumDeltaTime(float seconds) { Runtime::Current().mutableTime().maximumDeltaTime = seconds; }

}  // namespace Palquin::Platform::Engine
