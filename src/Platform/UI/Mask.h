#pragma once

// Clips its subtree to its own rectangle: children show, and can be touched,
// only inside it. `showMaskGraphic` false hides the mask's own picture while
// it keeps clipping.
//
//   viewport->AddComponent<Mask>()->showMaskGraphic = false;
//
// Main thread only.

#include "Platform/Engine/Component.h"
#include "Platform/UI/Geometry.h"

namespace Palquin::Platform::UI {

class Mask : public Engine::Component {
public:
    bool showMaskGraphic = true;

    // False when an enabled mask above `object` (not counting its own) leaves
    // the screen point outside.
    static bool PassesMasks(const Engine::GameObject& object, Vector2 screenPoint);
    // False when an enabled mask above `object` leaves none of its rectangle visible.
    static bool IsVisibleThroughMasks(const Engine::GameObject& object);
};

}  // namespace Palquin::Platform::UI
