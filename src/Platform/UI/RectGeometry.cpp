#include "Platform/UI/RectGeometry.h"

#include "Platform/Engine/Runtime.h"
#include "Platform/UI/Canvas.h"

#include <algorithm>
#include <cmath>

namespace Palquin::Platform::UI {

namespace {
// The current runtime's screen, so each runtime (each test) has its own.
Vector2 ScreenSize() {
    if (auto* rt = Engine::Runtime::TryCurrent()) {
        const auto& app = rt->application();
        return {static_cast<float>(app.screenWidth), static_cast<float>(app.screenHeight)};
    }
    return {1080, 1920};
}

Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

// A root canvas covers the screen whatever its own fields say.
const Canvas* ScreenCanvas(const RectTransform& rt) {
    const GameObject* o = rt.gameObject();
    if (!o || o->parent()) return nullptr;
    auto* c = o->GetComponent<Canvas>();
    return c && c->enabled() ? c : nullptr;
}

float SafeScale(const Canvas& c) { return c.scaleFactor > 0 && std::isfinite(c.scaleFactor) ? c.scaleFactor : 1.0f; }
}  // namespace

float Screen::width() { return ScreenSize().x; }
float Screen::height() { return ScreenSize().y; }
void Screen::SetSize(float width, float height) {
    if (auto* rt = Engine::Runtime::TryCurrent()) {
        rt->application().screenWidth = static_cast<int>(std::max(0.0f, width));
        rt->application().screenHeight = static_cast<int>(std::max(0.0f, height));
    }
}

namespace RectGeometry {

Rect GetParentRect(const RectTransform& rt) {
    if (auto* p = rt.parent()) return GetRect(*p);
    return {0, 0, ScreenSize().x, ScreenSize().y};
}

Vector2 GetSize(const RectTransform& rt) {
    if (auto* c = ScreenCanvas(rt)) return ScreenSize() / SafeScale(*c);
    Rect parent = GetParentRect(rt);
    Vector2 span = rt.anchorMax - rt.anchorMin;
    return {parent.width * span.x + rt.sizeDelta.x, parent.height * span.y + rt.sizeDelta.y};
}

Rect GetRect(const RectTransform& rt) {
    Vector2 size = GetSize(rt);
    return {-rt.pivot.x * size.x, -rt.pivot.y * size.y, size.x, size.y};
}

Vector2 AnchorReference(const RectTransform& rt) {
    Rect parent = GetParentRect(rt);
    Vector2 aMin = Lerp2(parent.position(), parent.position() + parent.size(), rt.anchorMin);
    Vector2 aMax = Lerp2(parent.position(), parent.position() + parent.size(), rt.anchorMax);
    return Lerp2(aMin, aMax, rt.pivot);
}

Vector2 GetLocalPosition(const RectTransform& rt) { return AnchorReference(rt) + rt.anchoredPosition; }

void SetLocalPosition(RectTransform& rt, Vector2 position) {
    rt.anchoredPosition = position - AnchorReference(rt);
    rt.localPosition.x = position.x;
    rt.localPosition.y = position.y;
}

Affine2D LocalToParent(const RectTransform& rt) {
    if (auto* c = ScreenCanvas(rt)) {
        float s = SafeScale(*c);
        return Affine2D::Translate(Vector2::Scale(rt.pivot, ScreenSize())) * Affine2D::Scale({s, s});
    }
    return Affine2D::TRS(GetLocalPosition(rt), rt.localRotation, {rt.localScale.x, rt.localScale.y});
}

Affine2D LocalToWorld(const RectTransform& rt) {
    Affine2D m = LocalToParent(rt);
    for (auto* p = rt.parent(); p; p = p->parent()) m = LocalToParent(*p) * m;
    return m;
}

std::array<Vector2, 4> GetWorldCorners(const RectTransform& rt) {
    Rect r = GetRect(rt);
    Affine2D m = LocalToWorld(rt);
    return {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMin(), r.yMax()}), m.Apply({r.xMax(), r.yMax()}),
            m.Apply({r.xMax(), r.yMin()})};
}

Rect GetWorldBounds(const RectTransform& rt) {
    auto c = GetWorldCorners(rt);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const auto& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vector2 GetWorldPosition(const RectTransform& rt) { return LocalToWorld(rt).Apply({0, 0}); }

std::optional<Vector2> WorldToLocal(const RectTransform& rt, Vector2 world) {
    auto inverse = LocalToWorld(rt).Inverse();
    if (!inverse) return std::nullopt;
    return inverse->Apply(world);
}

Vector2 LocalToWorldPoint(const RectTransform& rt, Vector2 local) { return LocalToWorld(rt).Apply(local); }

bool ContainsWorldPoint(const RectTransform& rt, Vector2 world) {
    auto local = WorldToLocal(rt, world);
    if (!local) return false;
    Rect r = GetRect(rt);
    return local->x >= r.xMin() && local->x <= r.xMax() && local->y >= r.yMin() && local->y <= r.yMax();
}

void SetWorldPosition(RectTransform& rt, Vector2 world) {
    Affine2D parentToWorld = rt.parent() ? LocalToWorld(*rt.parent()) : Affine2D::Identity();
    auto inverse = parentToWorld.Inverse();
    if (!inverse) return;  // a zero-scaled parent: every world point is the same place
    SetLocalPosition(rt, inverse->Apply(world));
}

float GetWorldRotation(const RectTransform& rt) {
    float r = 0;
    for (const RectTransform* p = &rt; p; p = p->parent()) {
        if (!ScreenCanvas(*p)) r += p->localRotation;
    }
    return r;
}

Vector2 GetLossyScale(const RectTransform& rt) {
    Vector2 s{1, 1};
    for (const RectTransform* p = &rt; p; p = p->parent()) {
        if (auto* c = ScreenCanvas(*p)) {
            float f = SafeScale(*c);
            s = {s.x * f, s.y * f};
        } else {
            s = {s.x * p->localScale.x, s.y * p->localScale.y};
        }
    }
    return s;
}

void SetParent(RectTransform& rt, RectTransform* parent, bool worldPositionStays) {
    if (!worldPositionStays) {
        rt.SetParent(parent);
        return;
    }
    Vector2 world = GetWorldPosition(rt);
    float rotation = GetWorldRotation(rt);
    Vector2 scale = GetLossyScale(rt);
    rt.SetParent(parent);
    if (rt.parent() != parent) return;  // refused (a cycle): nothing moved
    float parentRotation = parent ? GetWorldRotation(*parent) : 0.0f;
    Vector2 parentScale = parent ? GetLossyScale(*parent) : Vector2{1, 1};
    rt.localRotation = rotation - parentRotation;
    if (parentScale.x != 0) rt.localScale.x = scale.x / parentScale.x;
    if (parentScale.y != 0) rt.localScale.y = scale.y / parentScale.y;
    SetWorldPosition(rt, world);
}

void SetParent(GameObject& object, GameObject* parent, bool worldPositionStays) {
    SetParent(object.rectTransform(), parent ? &parent->rectTransform() : nullptr, worldPositionStays);
}

void SetSizeWithCurrentAnchors(RectTransform& rt, Axis axis, float size) {
    Rect parent = GetParentRect(rt);
    if (axis == Axis::Horizontal) {
        rt.sizeDelta.x = size - parent.width * (rt.anchorMax.x - rt.anchorMin.x);
    } else {
        rt.sizeDelta.y = size - parent.height * (rt.anchorMax.y - rt.anchorMin.y);
    }
}

void SetPointAnchors(RectTransform& rt, Vector2 anchor) {
    Vector2 size = GetSize(rt);
    Vector2 position = GetLocalPosition(rt);
    rt.anchorMin = rt.anchorMax = anchor;
    rt.sizeDelta = size;
    SetLocalPosition(rt, position);
}

void Stretch(RectTransform& rt) {
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {0, 0};
    rt.anchoredPosition = {0, 0};
}

}  // namespace RectGeometry
}  // namespace Palquin::Platform::UI
