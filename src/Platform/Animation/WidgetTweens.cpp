#include "Platform/Animation/WidgetTweens.h"

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/Layout.h"
#include "Platform/UI/RectGeometry.h"
#include "Platform/UI/ScrollRect.h"

namespace Palquin::Platform::Animation {

using Engine::Color;
using Engine::RectTransform;
using Engine::Vector2;
using Engine::Vector3;

namespace {

Tween OnRect(Tween t, RectTransform& rt) {
    t.SetTarget(&rt, rt.gameObject()).SetLink(rt.gameObject());
    return t;
}

// A widget is its own liveness: it may be destroyed without its object.
template <class W>
Tween OnWidget(Tween t, W& widget) {
    t.SetTarget(&widget, widget.gameObject()).SetLink(&widget);
    return t;
}

}  // namespace

Tween LocalMoveTo(RectTransform& rt, Vector3 to, float duration) {
    RectTransform* p = &rt;
    return OnRect(Tweens().To<Vector3>(
                      [p] {
                          const Vector2 at = UI::RectGeometry::GetLocalPosition(*p);
                          return Vector3(at.x, at.y, p->localPosition.z);
                      },
                      [p](const Vector3& v) {
                          UI::RectGeometry::SetLocalPosition(*p, {v.x, v.y});
                          p->localPosition.z = v.z;
                      },
                      to, duration),
                  rt);
}

Tween MoveTo(RectTransform& rt, Vector3 world, float duration) {
    RectTransform* p = &rt;
    return OnRect(Tweens().To<Vector3>(
                      [p] {
                          const Vector2 at = UI::RectGeometry::GetWorldPosition(*p);
                          return Vector3(at.x, at.y, p->localPosition.z);
                      },
                      [p](const Vector3& v) {
                          UI::RectGeometry::SetWorldPosition(*p, {v.x, v.y});
                          p->localPosition.z = v.z;
                      },
                      world, duration),
                  rt);
}

Tween ShakeLocalPosition(RectTransform& rt, float duration, ShakeStrength strength, int vibrato, float randomness,
                         bool snapping, bool fadeOut) {
    RectTransform* p = &rt;
    return OnRect(Tweens().Shake<Vector2>([p] { return UI::RectGeometry::GetLocalPosition(*p); },
                                          [p](const Vector2& v) { UI::RectGeometry::SetLocalPosition(*p, v); },
                                          duration, strength, vibrato, randomness, snapping, fadeOut),
                  rt);
}

Tween ColorTo(UI::Graphic& graphic, Color to, float duration) {
    UI::Graphic* g = &graphic;
    return OnWidget(
        Tweens().To<Color>([g] { return g->color; }, [g](const Color& c) { g->color = c; }, to, duration), graphic);
}

Tween FadeTo(UI::Graphic& graphic, float alpha, float duration) {
    UI::Graphic* g = &graphic;
    return OnWidget(
        Tweens().To<float>([g] { return g->color.a; }, [g](const float& a) { g->color.a = a; }, alpha, duration),
        graphic);
}

Tween FadeTo(UI::CanvasGroup& group, float alpha, float duration) {
    UI::CanvasGroup* g = &group;
    return OnWidget(Tweens().To<float>([g] { return g->alpha; }, [g](const float& a) { g->alpha = a; }, alpha, duration),
                    group);
}

Tween NormalizedPosTo(UI::ScrollRect& scroll, Vector2 to, float duration) {
    UI::ScrollRect* s = &scroll;
    return OnWidget(Tweens().To<Vector2>([s] { return s->normalizedPosition(); },
                                         [s](const Vector2& v) { s->SetNormalizedPosition(v); }, to, duration),
                    scroll);
}

Tween HorizontalNormalizedPosTo(UI::ScrollRect& scroll, float to, float duration) {
    UI::ScrollRect* s = &scroll;
    return OnWidget(Tweens().To<float>([s] { return s->horizontalNormalizedPosition(); },
                                       [s](const float& v) { s->SetHorizontalNormalizedPosition(v); }, to, duration),
                    scroll);
}

Tween VerticalNormalizedPosTo(UI::ScrollRect& scroll, float to, float duration) {
    UI::ScrollRect* s = &scroll;
    return OnWidget(Tweens().To<float>([s] { return s->verticalNormalizedPosition(); },
                                       [s](const float& v) { s->SetVerticalNormalizedPosition(v); }, to, duration),
                    scroll);
}

Tween PreferredSizeTo(UI::LayoutElement& element, Vector2 to, float duration) {
    UI::LayoutElement* e = &element;
    return OnWidget(Tweens().To<Vector2>([e] { return Vector2(e->preferredWidthValue, e->preferredHeightValue); },
                                         [e](const Vector2& v) {
                                             e->preferredWidthValue = v.x;
                                             e->preferredHeightValue = v.y;
                                         },
                                         to, duration),
                    element);
}

}  // namespace Palquin::Platform::Animation
