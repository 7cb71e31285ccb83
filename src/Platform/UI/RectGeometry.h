#pragma once

// Geometry of the engine's rectangles: each object's rectangle follows from its
// anchors, pivot, anchored position and size delta inside its parent's
// rectangle, and the rotations and scales up the tree make a 2-D affine
// hierarchy.
//
//   Rect r = RectGeometry::GetRect(title->rectTransform());          // own space, origin at the pivot
//   auto corners = RectGeometry::GetWorldCorners(button->rectTransform());
//   RectGeometry::SetParent(item, newParent, /*worldPositionStays=*/true);
//
// Conventions: world space is screen pixels with the origin at the lower left.
// A root object is placed in the screen's rectangle; a root object carrying a
// `Canvas` covers the screen, scaled by the canvas's scale factor (a canvas
// that fills the screen at any density). The anchored position is what places
// an object; `localPosition` is kept as its mirror by the functions here, so
// write positions through `SetLocalPosition` or the anchored position.
// Main thread only (reads the tree).

#include <array>
#include <optional>

#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/RectTransform.h"
#include "Platform/UI/Geometry.h"

namespace Palquin::Platform::UI {

using Engine::GameObject;
using Engine::RectTransform;

// The screen the root objects are laid out on, in pixels: the current
// runtime's (Engine::Screen), settable here for tests and desktop windows.
struct Screen {
    static float width();
    static float height();
    static void SetSize(float width, float height);
};

namespace RectGeometry {

// The rectangle in the object's own space; (0, 0) is its pivot.
Rect GetRect(const RectTransform& rt);
Vector2 GetSize(const RectTransform& rt);
// The parent's rectangle in the parent's own space (the screen's for a root).
Rect GetParentRect(const RectTransform& rt);
// Where, in the parent's space, the anchors put the pivot before the anchored
// position is added.
Vector2 AnchorReference(const RectTransform& rt);

// The pivot's place in the parent's space.
Vector2 GetLocalPosition(const RectTransform& rt);
// Moves the pivot to `position` in the parent's space, through the anchored
// position; z is kept.
void SetLocalPosition(RectTransform& rt, Vector2 position);

Affine2D LocalToParent(const RectTransform& rt);
Affine2D LocalToWorld(const RectTransform& rt);
// Lower-left, upper-left, upper-right, lower-right, in world space.
std::array<Vector2, 4> GetWorldCorners(const RectTransform& rt);
// The axis-aligned box around the world corners.
Rect GetWorldBounds(const RectTransform& rt);
Vector2 GetWorldPosition(const RectTransform& rt);
void SetWorldPosition(RectTransform& rt, Vector2 world);
// None when a zero scale on the way makes the point unreachable.
std::optional<Vector2> WorldToLocal(const RectTransform& rt, Vector2 world);
// A screen point (pixels from the lower left, as touches arrive) in the
// rectangle's own space, (0, 0) at its pivot; the world space of the canvases is
// the screen's, so this is WorldToLocal under the name screens use.
inline std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rt, Vector2 screenPoint) {
    return WorldToLocal(rt, screenPoint);
}
Vector2 LocalToWorldPoint(const RectTransform& rt, Vector2 local);
// True when a world point lies inside the rectangle (edges included).
bool ContainsWorldPoint(const RectTransform& rt, Vector2 world);
float GetWorldRotation(const RectTransform& rt);
Vector2 GetLossyScale(const RectTransform& rt);

// Re-parents under `parent` (null: a root). With `worldPositionStays` the object
// keeps its world position, rotation and scale; otherwise its local values.
void SetParent(RectTransform& rt, RectTransform* parent, bool worldPositionStays);
void SetParent(GameObject& object, GameObject* parent, bool worldPositionStays);

enum class Axis { Horizontal = 0, Vertical = 1 };
// Gives the rectangle `size` along the axis whatever its anchors.
void SetSizeWithCurrentAnchors(RectTransform& rt, Axis axis, float size);
// Anchors on one point and the size set directly, keeping the current placement.
void SetPointAnchors(RectTransform& rt, Vector2 anchor);
// Anchors spread over the whole parent with no margins.
void Stretch(RectTransform& rt);

}  // namespace RectGeometry
}  // namespace Palquin::Platform::UI
