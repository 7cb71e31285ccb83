/*
 * Builds tweens that move rectangles and change widget values by giving the current manager a
 * getter, a setter, an end value and a duration. Position tweens capture a bare rectangle pointer
 * and pass through `OnRect`, which binds them to the rectangle and its game object. Widget tweens
 * hand over the widget itself and get it back as the lambdas' argument. The tween is returned, so
 * the caller can still chain an ease or callbacks.
 */
#include "Platform/UI/WidgetTweens.h"

#include "Platform/Animation/TransformTweens.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/Layout.h"
#include "Platform/UI/RectGeometry.h"
#include "Platform/UI/ScrollRect.h"

namespace Palquin::Platform::UI {

using Animation::Tweens;
using Engine::Color;
using Engine::RectTransform;
using Engine::Vector2;
using Engine::Vector3;

namespace {
// Positions go through the rectangle, reached through its object.
Tween OnRect(Tween t, RectTransform& rt) { return Animation::Bind(t, &rt, rt.gameObject()); }
}  // namespace

Tween LocalMoveTo(RectTransform& rt, Vector3 to, float duration) {
    RectTransform* p = &rt;
    // The lambdas hold a bare pointer, so the binding in `OnRect` is what ends the tween with its
    // rectangle; a tween returned without it could write to freed memory.
    return OnRect(Tweens().To<Vector3>(
                      [p] {
                          const Vector2 at = RectGeometry::GetLocalPosition(*p);
                          return Vector3(at.x, at.y, p->localPosition.z);
                      },
                      [p](const Vector3& v) {
                          // x and y go through the geometry in the same space the getter reads, so
                          // the move starts where the rectangle stands, without a jump.
                          RectGeometry::SetLocalPosition(*p, {v.x, v.y});
                          // Written after the geometry call, so the tweened depth is what stands
                          // at the end of the step.
                          p->localPosition.z = v.z;
                      },
                      to, duration),
                  rt);
}

// Only x and y are world values; z is the local depth. Moving to (300, 200, 5) ends with the pivot
// at 300, 200 and `localPosition.z` at 5, whatever the parent's depth.
Tween MoveTo(RectTransform& rt, Vector3 world, float duration) {
    RectTransform* p = &rt;
    return OnRect(Tweens().To<Vector3>(
                      [p] {
                          const Vector2 at = RectGeometry::GetWorldPosition(*p);
                          return Vector3(at.x, at.y, p->localPosition.z);
                      },
                      [p](const Vector3& v) {
                          RectGeometry::SetWorldPosition(*p, {v.x, v.y});
                          p->localPosition.z = v.z;
                      },
                      world, duration),
                  rt);
}

Tween ShakeLocalPosition(RectTransform& rt, float duration, Animation::ShakeStrength strength, int vibrato,
                         float randomness, bool snapping, bool fadeOut) {
    RectTransform* p = &rt;
    // Shaken as a `Vector2`, so the setter leaves the depth alone.
    return OnRect(Tweens().Shake<Vector2>([p] { return RectGeometry::GetLocalPosition(*p); },
                                          [p](const Vector2& v) { RectGeometry::SetLocalPosition(*p, v); }, duration,
                                          strength, vibrato, randomness, snapping, fadeOut),
                  rt);
}

// A widget is its own liveness: it may be destroyed without its object.
Tween ColorTo(Graphic& graphic, Color to, float duration) {
    // Writes all four channels, alpha included. If a `FadeTo` runs on the same graphic, both write
    // its alpha and the later write in a frame stands.
    return Tweens().To<Color>(
        graphic, [](Graphic& g) { return g.color; }, [](Graphic& g, const Color& c) { g.color = c; }, to, duration);
}

Tween FadeTo(Graphic& graphic, float alpha, float duration) {
    // Reads and writes alpha alone, so a colour set during the fade keeps its red, green and blue.
    return Tweens().To<float>(
        graphic, [](Graphic& g) { return g.color.a; }, [](Graphic& g, const float& a) { g.color.a = a; }, alpha,
        duration);
}

Tween FadeTo(CanvasGroup& group, float alpha, float duration) {
    return Tweens().To<float>(
        group, [](CanvasGroup& g) { return g.alpha; }, [](CanvasGroup& g, const float& a) { g.alpha = a; }, alpha,
        duration);
}

// Drives both axes; a tween of one axis leaves the other to the user or to a second tween.
Tween NormalizedPosTo(ScrollRect& scroll, Vector2 to, float duration) {
    return Tweens().To<Vector2>(
        scroll, [](ScrollRect& s) { return s.normalizedPosition(); },
        [](ScrollRect& s, const Vector2& v) { s.SetNormalizedPosition(v); }, to, duration);
}

Tween HorizontalNormalizedPosTo(ScrollRect& scroll, float to, float duration) {
    return Tweens().To<float>(
        scroll, [](ScrollRect& s) { return s.horizontalNormalizedPosition(); },
        [](ScrollRect& s, const float& v) { s.SetHorizontalNormalizedPosition(v); }, to, duration);
}

// As 1 is the top, bringing the start of a vertical list into view means tweening to 1, not 0.
Tween VerticalNormalizedPosTo(ScrollRect& scroll, float to, float duration) {
    return Tweens().To<float>(
        scroll, [](ScrollRect& s) { return s.verticalNormalizedPosition(); },
        [](ScrollRect& s, const float& v) { s.SetVerticalNormalizedPosition(v); }, to, duration);
}

Tween PreferredSizeTo(LayoutElement& element, Vector2 to, float duration) {
    // An unset side is interpolated as the plain number -1, not as the size on screen: from -1 to
    // 99 it stands at 49 halfway under a linear ease. Give the side a real value first to grow
    // from that size.
    return Tweens().To<Vector2>(
        element, [](LayoutElement& e) { return Vector2(e.preferredWidthValue, e.preferredHeightValue); },
        [](LayoutElement& e, const Vector2& v) {
            e.preferredWidthValue = v.x;
            e.preferredHeightValue = v.y;
        },
        to, duration);
}

}  // namespace Palquin::Platform::UI
