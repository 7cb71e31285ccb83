#pragma once

// Fades and gates a whole subtree: `alpha` multiplies the opacity of every
// graphic under it, `interactable` false makes every widget under it refuse
// input, `blocksRaycasts` false lets touches pass through it. Groups nest;
// one with `ignoreParentGroups` stops the groups above it from counting.
//
//   group->interactable = false;   // the whole panel is greyed out
//
// Main thread only.

#include "Platform/Engine/Component.h"
#include "Platform/Engine/GameObject.h"

namespace Palquin::Platform::UI {

class CanvasGroup : public Engine::Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined answer of the enabled groups from `object` upwards.
    static bool AllowsInteraction(const Engine::GameObject& object);
    static bool AllowsRaycasts(const Engine::GameObject& object);
    static float CombinedAlpha(const Engine::GameObject& object);
};

// The click receiver of a canvas: touches reach a canvas's elements only
// while its receiver is enabled. A tutorial adds one to an element it lifts
// and removes it afterwards.
class GraphicRaycaster : public Engine::Component {
public:
    bool ignoreReversedGraphics = true;
};

}  // namespace Palquin::Platform::UI
