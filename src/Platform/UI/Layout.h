#pragma once

// Automatic layout: elements report minimum, preferred and flexible sizes;
// layout groups place their children from those sizes; size fitters size an
// object to its content.
//
//   auto* column = list->AddComponent<VerticalLayoutGroup>();
//   column->spacing = 8;
//   list->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
//   LayoutRebuilder::ForceRebuildLayoutImmediate(list->rectTransform());   // or wait for LateUpdate
//
// A size of -1 means "not given". Among an object's layout elements the one
// with the highest priority that gives a value wins, per value. Layout runs in
// LateUpdate from the topmost enabled layout component of each tree, top
// down, one axis after the other (widths first, since heights of wrapped text
// depend on them). A disabled layout component stops moving anything, so the
// children keep their last places. Main thread only.

#include "Platform/Engine/Component.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/RectTransform.h"

namespace Palquin::Platform::UI {

struct ILayoutElement {
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    virtual int layoutPriority() const { return 0; }
};

// Values a scene sets by hand; also takes an object out of its group's layout.
class LayoutElement : public Engine::Component, public ILayoutElement {
public:
    bool ignoreLayout = false;
    float minWidthValue = -1;
    float minHeightValue = -1;
    float preferredWidthValue = -1;
    float preferredHeightValue = -1;
    float flexibleWidthValue = -1;
    float flexibleHeightValue = -1;
    int priority = 1;

    float minWidth() const override { return minWidthValue; }
    float preferredWidth() const override { return preferredWidthValue; }
    float flexibleWidth() const override { return flexibleWidthValue; }
    float minHeight() const override { return minHeightValue; }
    float preferredHeight() const override { return preferredHeightValue; }
    float flexibleHeight() const override { return flexibleHeightValue; }
    int layoutPriority() const override { return priority; }
};

namespace LayoutUtility {
// axis 0 horizontal, 1 vertical. Unset values read 0 (flexible: 0).
float GetMinSize(const Engine::GameObject& object, int axis);
// Never below the minimum.
float GetPreferredSize(const Engine::GameObject& object, int axis);
float GetFlexibleSize(const Engine::GameObject& object, int axis);
// True for an active child that takes part in its parent's layout.
bool TakesPartInLayout(const Engine::GameObject& object);
}  // namespace LayoutUtility

namespace LayoutRebuilder {
// Lays out the tree under `root` now, both axes.
void ForceRebuildLayoutImmediate(Engine::RectTransform& root);
// True when an enabled layout group or size fitter above `object` controls it.
bool IsControlledFromAbove(const Engine::GameObject& object);
}  // namespace LayoutRebuilder

}  // namespace Palquin::Platform::UI
