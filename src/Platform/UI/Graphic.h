#pragma once

// Base of everything that draws: a colour, whether touches stop on it, and the
// tint that the widget owning it applies for its state (pressed, disabled).
//
//   image->color = Color::red();
//   image->raycastTarget = false;   // touches go through to what lies below
//
// Main thread only.

#include "Platform/Engine/Component.h"
#include "Platform/UI/Geometry.h"

namespace Palquin::Platform::UI {

class Graphic : public Engine::Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    // Set by a selectable that uses this graphic as its target; multiplies `color`.
    Color tint = Color::white();

    // What a renderer would draw: colour times tint, alpha times the canvas groups'.
    Color drawnColor() const;
    // Whether a touch at this screen point stops on this graphic: shown, a
    // raycast target, inside its rectangle and not cut off by a mask above.
    virtual bool Raycast(Vector2 screenPoint) const;
};

}  // namespace Palquin::Platform::UI
