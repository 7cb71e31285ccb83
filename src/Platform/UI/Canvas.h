#pragma once

// A drawing layer. The root canvas of a screen covers the screen scaled by
// `scaleFactor`; a nested canvas draws its subtree as its own layer, above
// or below the others by `sortingOrder` when `overrideSorting` is set.
//
//   auto* canvas = root->AddComponent<Canvas>();
//   canvas->scaleFactor = 2.5f;              // 1080-pixel screen, 432 units wide
//
// A disabled canvas draws nothing, so nothing under it can be touched either.
// Main thread only.

#include "Platform/Engine/Component.h"

namespace Palquin::Platform::UI {

class Canvas : public Engine::Component {
public:
    bool overrideSorting = false;
    int sortingOrder = 0;
    float scaleFactor = 1.0f;

    // No enabled canvas above it.
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The order it draws in: its own when it sorts itself (or is a root), else
    // the order of the canvas it draws into.
    int renderOrder() const;
};

}  // namespace Palquin::Platform::UI
