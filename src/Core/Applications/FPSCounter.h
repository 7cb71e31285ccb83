#pragma once

// The development frame-rate overlay: averages frames per second over
// `frequency` seconds and draws "<value> FPS" in a small window of the
// immediate-mode overlay, green at 30 or more, red above 10, yellow at 10 or
// less; the window follows drags when `allowDrag`. Headless the overlay's draw
// list is what shows; the reading stays readable here too.
//
//   root->AddComponent<FPSCounter>();
//
// Main thread only.

#include <string>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Math.h"

namespace Palquin::Core::Applications {

class FPSCounter : public Platform::Engine::Component {
public:
    bool allowDrag = true;
    float frequency = 0.5f;
    int numberOfDecimals = 1;
    float sizeScale = 1;
    Platform::Engine::Rect startRect{10, 10, 75, 30};
    bool updateColor = true;

    const std::string& fpsString() const { return _fpsString; }
    // What the window shows.
    std::string displayText() const { return _fpsString + " FPS"; }
    Platform::Engine::Color displayColor() const {
        return updateColor ? _color : Platform::Engine::Color::white();
    }
    // Where the window is drawn (startRect scaled, then moved by drags).
    Platform::Engine::Rect windowRect() const;
    bool shown() const { return isActiveAndEnabled(); }

    // The colour for a frame rate.
    static Platform::Engine::Color ColorFor(float fps);

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    Platform::Engine::Routine Measure();

    float _accum = 0;
    Platform::Engine::Color _color = Platform::Engine::Color::white();
    std::string _fpsString;
    int _frames = 0;
    Platform::Engine::Vector2 dragOffset_{0, 0};
};

}  // namespace Palquin::Core::Applications
