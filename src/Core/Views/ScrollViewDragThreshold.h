#pragma once

// Scales the event system's drag threshold with the canvas, so a drag starts
// after the same physical distance on every screen density. Set once, when made.
//
//   canvasObject->AddComponent<ScrollViewDragThreshold>(eventSystem);   // 30 x scale factor pixels

#include "Platform/Engine/Component.h"

namespace Palquin::Platform::UI {
class Canvas;
class EventSystem;
}  // namespace Palquin::Platform::UI

namespace Palquin::Core::Views {

class ScrollViewDragThreshold : public Platform::Engine::Component {
public:
    ScrollViewDragThreshold() = default;
    explicit ScrollViewDragThreshold(Platform::UI::EventSystem* eventSystem, int threshold = 30)
        : eventSystem(eventSystem), threshold(threshold) {}

    Platform::Engine::Weak<Platform::UI::EventSystem> eventSystem;  // on another object
    int threshold = 30;

protected:
    void Awake() override;

private:
    Platform::UI::Canvas* _canvas = nullptr;  // on the same object
};

}  // namespace Palquin::Core::Views
