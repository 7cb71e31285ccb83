/*
 * Detects the gesture with nested coroutines. Update starts Pattern on a press; Pattern awaits
 * CheckIfMouseButtonIsHeldInRect once per quarter, and that awaits CheckIfMouseButtonIsHeld for
 * the timing. Each verdict travels back up through an onDone callback, and the first false one
 * skips the remaining steps. The flags Pattern sets keep Update from starting a second sequence
 * meanwhile.
 */
#include "Presentation/Debugging/ShowDebugConsole.h"

#include <fmt/format.h>

#include "Platform/Engine/Application.h"
#include "Platform/Engine/Time.h"
#include "Platform/UI/Gui.h"
#include "Platform/UI/Input.h"
#include "Presentation/Debugging/DevelopmentBuild.h"

namespace Palquin::Presentation::Debugging {

using Platform::Engine::Debug;
using Platform::Engine::NextFrame;
using Platform::Engine::Rect;
using Platform::Engine::Routine;
using Platform::Engine::Screen;
using Platform::Engine::Time;
using Platform::UI::Input;

Platform::Engine::Weak<Platform::Console::LogConsole> ShowDebugConsole::debugLogManager;

namespace {
const char* Text(bool value) { return value ? "True" : "False"; }
}  // namespace

void ShowDebugConsole::Start() {
    if constexpr (!developmentBuild) {
        SetEnabled(false);
        return;
    }
    float w = static_cast<float>(Screen::width());
    float h = static_cast<float>(Screen::height());
    _bottomLeftRect = Rect(0, 0, w / 2, h / 2);
    _bottomRightRect = Rect(w / 2, 0, w / 2, h / 2);
    _topLeftRect = Rect(0, h / 2, w / 2, h / 2);
    _topRightRect = Rect(w / 2, h / 2, w / 2, h / 2);
}

void ShowDebugConsole::Update() {
    if constexpr (!developmentBuild) return;
    // running_ spans the whole of Pattern; the other two flags cover only a press being measured
    // and the stretch after a passed step.
    if (!_isChecking && !_isValidPattern && !running_ && Input::GetMouseButtonDown(0)) StartCoroutine(Pattern());
}

void ShowDebugConsole::LateUpdate() {
    if (debug && _debugTime) Platform::UI::Gui::Label({10, 10, 200, 40}, fmt::format("{:.2f}", *_debugTime));
}

Routine ShowDebugConsole::Pattern() {
    running_ = true;
    // Steps are named locals: see the note on co_await temporaries in ServiceRunner.cpp.
    bool passed = false;
    // Each step calls its callback exactly once on every path, so `passed` holds that step's
    // verdict as soon as its co_await returns.
    std::function<void(bool)> note = [&passed](bool result) { passed = result; };
    Routine first = CheckIfMouseButtonIsHeldInRect(restWindow, duration, tolerance, _topRightRect, note);
    co_await first;
    _isValidPattern = passed;
    if (_isValidPattern) {
        Routine second = CheckIfMouseButtonIsHeldInRect(restWindow, duration, tolerance, _bottomRightRect, note);
        co_await second;
        _isValidPattern = passed;
        Debug::Log(fmt::format("successful2 {0}", Text(_isValidPattern)));
    }
    if (_isValidPattern) {
        Routine third = CheckIfMouseButtonIsHeldInRect(restWindow, duration, tolerance, _bottomLeftRect, note);
        co_await third;
        _isValidPattern = passed;
        Debug::Log(fmt::format("successful3 {0}", Text(_isValidPattern)));
    }
    if (_isValidPattern) {
        Routine fourth = CheckIfMouseButtonIsHeldInRect(restWindow, duration, tolerance, _topLeftRect, note);
        co_await fourth;
        Debug::Log(fmt::format("successful4 {0}", Text(_isValidPattern)));
        if (passed) OnPatternCompleted();
    }
    _isValidPattern = false;
    running_ = false;
}

Routine ShowDebugConsole::CheckIfMouseButtonIsHeldInRect(float rest, float length, float allowed, Rect screenRect,
                                                         std::function<void(bool)> onDone) {
    // Running out of time has no branch of its own: the press is then measured with no button
    // down, ends at `now` and fails the lower bound. This holds while the tolerance is no greater
    // than the duration.
    const float start = Time::time();
    while (Time::time() - start < rest && !Input::GetMouseButton(0)) co_await NextFrame{};
    if (!screenRect.Contains(Input::mousePosition())) {
        if (onDone) onDone(false);
        co_return;
    }
    bool held = false;
    std::function<void(bool)> note = [&held](bool result) { held = result; };
    Routine press = CheckIfMouseButtonIsHeld(length, allowed, note);
    co_await press;
    // The position is read again after the release, so a finger that slid out of the quarter fails
    // despite good timing.
    if (onDone) onDone(held && screenRect.Contains(Input::mousePosition()));
}

// Measures from the call until release or the upper bound. With a length of 2 and a tolerance of
// 1, a release after 2.4 seconds passes and one after 0.6 fails; a press still held at 3 leaves
// the loop with `end` at or past `max` and fails.
Routine ShowDebugConsole::CheckIfMouseButtonIsHeld(float length, float allowed, std::function<void(bool)> onDone) {
    _isChecking = true;
    const float now = Time::time();
    const float min = now + length - allowed;
    const float max = now + length + allowed;
    while (Time::time() < max && Input::GetMouseButton(0)) {
        _debugTime = Time::time() - min - length;
        co_await NextFrame{};
    }
    _debugTime.reset();
    _isChecking = false;
    const float end = Time::time();
    if (onDone) onDone(end > min && end < max);
}

// Without a console, or with one already shown, the component stays enabled and the gesture can be
// made again.
void ShowDebugConsole::OnPatternCompleted() {
    auto* console = debugLogManager.Get();
    if (!console || console->isShown()) return;
    console->Show();
    SetEnabled(false);
}

}  // namespace Palquin::Presentation::Debugging
