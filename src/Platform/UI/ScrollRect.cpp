#include "Platform/UI/ScrollRect.h"

#include "Platform/Engine/Time.h"
#include "Platform/UI/RectGeometry.h"

#include <algorithm>
#include <cmath>

namespace Palquin::Platform::UI {

const Engine::RectTransform* ScrollRect::viewRect() const {
    if (auto* v = viewport.Get()) return &v->rectTransform();
    return &rectTransform();
}

Rect ScrollRect::viewBounds() const { return RectGeometry::GetRect(*viewRect()); }

Rect ScrollRect::contentBounds() const {
    auto* c = content.Get();
    if (!c) return {};
    auto toView = RectGeometry::LocalToWorld(*viewRect()).Inverse();
    if (!toView) return {};
    Affine2D m = *toView * RectGeometry::LocalToWorld(c->rectTransform());
    Rect r = RectGeometry::GetRect(c->rectTransform());
    Vector2 corners[] = {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMin(), r.yMax()}), m.Apply({r.xMax(), r.yMax()}),
                         m.Apply({r.xMax(), r.yMin()})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const auto& p : corners) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

float ScrollRect::GetAxis(int axis) const {
    Rect c = contentBounds();
    Rect v = viewBounds();
    float cMin = axis == 0 ? c.xMin() : c.yMin();
    float vMin = axis == 0 ? v.xMin() : v.yMin();
    float hidden = axis == 0 ? c.width - v.width : c.height - v.height;
    if (hidden <= 0) return vMin > cMin ? 1.0f : 0.0f;
    return (vMin - cMin) / hidden;
}

void ScrollRect::SetAxis(int axis, float value) {
    if (!content.Get() || !std::isfinite(value)) return;
    if (movementType != MovementType::Unrestricted) value = std::clamp(value, 0.0f, 1.0f);
    Rect c = contentBounds();
    Rect v = viewBounds();
    float cMin = axis == 0 ? c.xMin() : c.yMin();
    float vMin = axis == 0 ? v.xMin() : v.yMin();
    float hidden = axis == 0 ? c.width - v.width : c.height - v.height;
    float wantedMin = vMin - value * hidden;
    float delta = wantedMin - cMin;
    if (std::abs(delta) < 1e-4f) return;
    Shift(axis == 0 ? Vector2{delta, 0} : Vector2{0, delta});
    NotifyIfMoved();
}

Vector2 ScrollRect::normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetAxis(0, p.x);
    SetAxis(1, p.y);
}
float ScrollRect::horizontalNormalizedPosition() const { return GetAxis(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetAxis(0, value); }
float ScrollRect::verticalNormalizedPosition() const { return GetAxis(1); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetAxis(1, value); }

void ScrollRect::Shift(Vector2 delta) {
    auto* c = content.Get();
    if (!c) return;
    // The delta is in view space; the anchored position lives in the content's parent's.
    Affine2D viewToWorld = RectGeometry::LocalToWorld(*viewRect());
    Vector2 world = viewToWorld.ApplyVector(delta);
    auto& rt = c->rectTransform();
    Affine2D parentToWorld = rt.parent() ? RectGeometry::LocalToWorld(*rt.parent()) : Affine2D::Identity();
    auto inverse = parentToWorld.Inverse();
    if (!inverse) return;
    rt.anchoredPosition += inverse->ApplyVector(world);
}

Vector2 ScrollRect::ClampOffset(Vector2 delta) const {
    if (movementType == MovementType::Unrestricted) return {};
    Rect c = contentBounds();
    Rect v = viewBounds();
    c.x += delta.x;
    c.y += delta.y;
    Vector2 fix;
    // A content larger than the view must cover it; a smaller one stays at
    // the view's start edge (its left, its top), as lists begin there.
    if (c.width > v.width) {
        if (c.xMin() > v.xMin()) fix.x = v.xMin() - c.xMin();
        else if (c.xMax() < v.xMax()) fix.x = v.xMax() - c.xMax();
    } else {
        fix.x = v.xMin() - c.xMin();
    }
    if (c.height > v.height) {
        if (c.yMin() > v.yMin()) fix.y = v.yMin() - c.yMin();
        else if (c.yMax() < v.yMax()) fix.y = v.yMax() - c.yMax();
    } else {
        fix.y = v.yMax() - c.yMax();
    }
    return fix;
}

void ScrollRect::MoveContent(Vector2 delta) {
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    Vector2 fix = ClampOffset(delta);
    if (!horizontal) fix.x = 0;
    if (!vertical) fix.y = 0;
    Shift(delta + fix);
    if (fix.x != 0) velocity.x = 0;
    if (fix.y != 0) velocity.y = 0;
    NotifyIfMoved();
}

Vector2 ScrollRect::ScreenToView(Vector2 screenDelta) const {
    auto inverse = RectGeometry::LocalToWorld(*viewRect()).Inverse();
    return inverse ? inverse->ApplyVector(screenDelta) : Vector2{};
}

void ScrollRect::NotifyIfMoved() {
    Vector2 now = normalizedPosition();
    if (now == lastNotified_) return;
    lastNotified_ = now;
    onValueChanged.Invoke(now);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left || !isActiveAndEnabled()) return;
    dragging_ = true;
    velocity = {};
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.button != PointerButton::Left) return;
    Vector2 delta = ScreenToView(e.delta);
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    MoveContent(delta);
    double dt = Engine::Time::unscaledDeltaTime();
    if (dt > 0) velocity = delta / static_cast<float>(dt);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    dragging_ = false;
    if (!inertia) velocity = {};
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled()) return;
    // A positive wheel delta reveals what lies above, moving the content down.
    Vector2 d{e.scrollDelta.x, -e.scrollDelta.y};
    if (vertical && !horizontal && std::abs(d.x) > std::abs(d.y)) d.y = d.x;
    if (horizontal && !vertical && std::abs(d.y) > std::abs(d.x)) d.x = d.y;
    MoveContent(d * scrollSensitivity);
}

void ScrollRect::LateUpdate() {
    if (dragging_ || !content.Get()) return;
    if (!inertia) {
        velocity = {};
        return;
    }
    if (velocity.x == 0 && velocity.y == 0) return;
    float dt = static_cast<float>(Engine::Time::unscaledDeltaTime());
    if (dt <= 0) return;
    MoveContent(velocity * dt);
    velocity = velocity * std::pow(decelerationRate, dt);
    if (std::abs(velocity.x) < 1) velocity.x = 0;
    if (std::abs(velocity.y) < 1) velocity.y = 0;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity = {};
}

void ScrollRect::OnDestroy() { onValueChanged.RemoveAllListeners(); }

}  // namespace Palquin::Platform::UI
