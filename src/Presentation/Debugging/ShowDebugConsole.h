#pragma once

// The hidden gesture that reveals the log console: four long presses, in the
// quarters top right, bottom right, bottom left and top left of the screen.
// Each press must end strictly between `duration - tolerance` and `duration +
// tolerance` seconds (a press still held at the upper bound fails there), with
// the finger still in its quarter; each next press must begin within
// `restWindow` seconds. A failed step returns to idle; the next touch starts
// again at the first step. Once the console is shown the gesture switches
// itself off for good. Development builds only: in a release build it does
// nothing.
//
//   GameObject::Create("DebugGesture")->AddComponent<ShowDebugConsole>();
//   ShowDebugConsole::debugLogManager = console;   // the start-up screen's console
//
// Quarters are in screen pixels from the lower left, set on the first frame;
// left and bottom edges belong to a quarter, right and top edges do not.
// Main thread only.

#include <functional>
#include <optional>

#include "Platform/Console/LogConsole.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Math.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Routine.h"

namespace Palquin::Presentation::Debugging {

class ShowDebugConsole : public Platform::Engine::Component {
public:
    float duration = 2;
    float restWindow = 2;
    float tolerance = 1;
    bool debug = false;

    // The console the gesture reveals; set by the start-up screen.
    static Platform::Engine::Weak<Platform::Console::LogConsole> debugLogManager;

    // Seconds of the press being measured, relative to its target; none otherwise.
    std::optional<float> debugTime() const { return _debugTime; }
    bool isChecking() const { return _isChecking; }
    bool isValidPattern() const { return _isValidPattern; }
    Platform::Engine::Rect topRightRect() const { return _topRightRect; }

    // One step: waits up to `restWindow` for a touch, which must be in
    // `screenRect`, then measures the press; true when it passed and ended in the rect.
    Platform::Engine::Routine CheckIfMouseButtonIsHeldInRect(float restWindow, float duration, float tolerance,
                                                             Platform::Engine::Rect screenRect,
                                                             std::function<void(bool)> onDone);
    Platform::Engine::Routine CheckIfMouseButtonIsHeld(float duration, float tolerance,
                                                       std::function<void(bool)> onDone);
    void OnPatternCompleted();

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    Platform::Engine::Routine Pattern();

    Platform::Engine::Rect _bottomLeftRect, _bottomRightRect;
    std::optional<float> _debugTime;
    bool _isChecking = false;
    bool _isValidPattern = false;
    Platform::Engine::Rect _topLeftRect, _topRightRect;
    bool running_ = false;  // a sequence is under way
};

}  // namespace Palquin::Presentation::Debugging
