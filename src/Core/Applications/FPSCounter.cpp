#include "Core/Applications/FPSCounter.h"

#include <algorithm>

#include <fmt/format.h>

#include "Platform/Engine/Time.h"

namespace Palquin::Core::Applications {

using Platform::Engine::Color;
using Platform::Engine::Time;

Color FPSCounter::ColorFor(float fps) {
    if (fps >= 30) return Color::green();
    if (fps > 10) return Color::red();
    return Color::yellow();
}

Platform::Engine::Rect FPSCounter::windowRect() const {
    return {startRect.x * sizeScale + dragOffset_.x, startRect.y * sizeScale + dragOffset_.y,
            startRect.width * sizeScale, startRect.height * sizeScale};
}

void FPSCounter::DragWindow(Platform::Engine::Vector2 delta) {
    if (allowDrag) dragOffset_ += delta;
}

void FPSCounter::Start() { StartCoroutine(Measure()); }

void FPSCounter::Update() {
    // A paused or stalled frame has no rate; counting it would divide by zero.
    const float dt = Time::deltaTime();
    if (dt <= 0) return;
    _accum += Time::timeScale() / dt;
    ++_frames;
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
