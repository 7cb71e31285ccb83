#pragma once

// The layout rectangle every game object carries: anchors, pivot, position, size,
// rotation and scale relative to the parent's rectangle. Only the plain fields and
// the tree helpers live here; the geometry (world corners and the like) lives in
// the UI toolkit's RectGeometry (Platform/UI/RectGeometry.h).
//
//   RectTransform& rt = panel->rectTransform();
//   rt.anchorMin = {0, 0}; rt.anchorMax = {1, 1}; rt.sizeDelta = {0, 0};   // stretch over the parent
//
// The sibling index is the position in the parent's child list (the runtime's root
// list for root objects); later siblings draw on top. Main thread only.

#include <cstddef>
#include <string_view>

#include "Platform/Engine/Math.h"

namespace Palquin::Platform::Engine {

class GameObject;

class RectTransform {
public:
    explicit RectTransform(GameObject& owner) : gameObject_(&owner) {}
    RectTransform(const RectTransform&) = delete;
    RectTransform& operator=(const RectTransform&) = delete;

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};
    Vector3 localPosition{0, 0, 0};
    float localRotation = 0;  // degrees about the axis facing the viewer
    Vector3 localScale{1, 1, 1};

    GameObject* gameObject() const { return gameObject_; }
    RectTransform* parent() const;
    // Moves the object under `parent` (null: a root object), as the last child.
    void SetParent(RectTransform* parent);
    std::size_t childCount() const;
    RectTransform* GetChild(std::size_t index) const;
    // Relative path of child names ("Panel/Title"), inactive children included.
    RectTransform* Find(std::string_view path) const;

    std::size_t GetSiblingIndex() const;
    // Clamped to the valid range.
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling();
    void SetAsLastSibling();

private:
    GameObject* gameObject_;
};

}  // namespace Palquin::Platform::Engine
