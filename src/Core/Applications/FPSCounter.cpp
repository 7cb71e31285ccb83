#include "Core/Applications/FPSCounter.h"

#include <algorithm>

#include <fmt/format.h>

#include "Platform/Engine/Time.h"
#include "Platform/UI/Gui.h"

namespace Palquin::Core::Applications {

using Platform::Engine::Color;
using Platform::Engine::Rect;
using Platform::Engine::Time;
using Platform::UI::Gui;

namespace {
// One id for the overlay's window.
constexpr int kWindowId = 0x46505321;
}  // namespace

Color FPSCounter::ColorFor(float fps) {
    if (fps >= 30) return Color::green();
    if (fps > 10) return Color::red();
    return Color::yellow();
}

Rect FPSCounter::windowRect() const {
    return {startRect.x * sizeScale + dragOffset_.x, startRect.y * sizeScale + dragOffset_.y,
            startRect.width * sizeScale, startRect.height * sizeScale};
}

void FPSCounter::Start() { StartCoroutine(Measure()); }

void FPSCounter::Update() {
    // A paused or stalled frame has no rate; counting it would divide by zero.
    const float dt = Time::deltaTime();
    if (dt <= 0) return;
    _accum += Time::timeScale() / dt;
    ++_frames;
}

void FPSCounter::LateUpdate() {
    const Rect at = windowRect();
    const Color before = Gui::contentColor();
    Gui::contentColor() = displayColor();
    const std::string text = displayText();
    const bool drag = allowDrag;
    const Rect now = Gui::Window(
        kWindowId, at,
        [&](int) {
            Gui::Label({5, 5, at.width - 10, at.height - 10}, text);
            if (drag) Gui::DragWindow();
        },
        "");
    Gui::contentColor() = before;
    if (allowDrag) {
        dragOffset_.x += now.x - at.x;
        dragOffset_.y += now.y - at.y;
    }
}

Platform::Engine::Routine FPSCounter::Measure() {
    while (true) {
        if (_frames > 0) {
            const float fps = _accum / static_cast<float>(_frames);
            _fpsString = fmt::format("{:.{}f}", fps, std::clamp(numberOfDecimals, 0, 10));
            _color = ColorFor(fps);
        }
        _accum = 0;
        _frames = 0;
        co_await Platform::Engine::WaitForSeconds(frequency);
    }
}

}  // namespace Palquin::Core::Applications
