#include "Platform/UI/Graphic.h"

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Mask.h"
#include "Platform/UI/RectGeometry.h"

#include <algorithm>

namespace Palquin::Platform::UI {

Color Graphic::drawnColor() const {
    Color c{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    c.a *= CanvasGroup::CombinedAlpha(*gameObject());
    return c;
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    if (!raycastTarget || !isActiveAndEnabled()) return false;
    if (!RectGeometry::ContainsWorldPoint(rectTransform(), screenPoint)) return false;
    return Mask::PassesMasks(*gameObject(), screenPoint);
}

bool Mask::PassesMasks(const Engine::GameObject& object, Vector2 screenPoint) {
    for (auto* o = object.parent(); o; o = o->parent()) {
        auto* m = o->GetComponent<Mask>();
        if (m && m->enabled() && !RectGeometry::ContainsWorldPoint(o->rectTransform(), screenPoint)) return false;
    }
    return true;
}

bool Mask::IsVisibleThroughMasks(const Engine::GameObject& object) {
    Rect bounds = RectGeometry::GetWorldBounds(object.rectTransform());
    for (auto* o = object.parent(); o; o = o->parent()) {
        auto* m = o->GetComponent<Mask>();
        if (!m || !m->enabled()) continue;
        Rect clip = RectGeometry::GetWorldBounds(o->rectTransform());
        bool overlaps = bounds.xMax() > clip.xMin() && bounds.xMin() < clip.xMax() && bounds.yMax() > clip.yMin() &&
                        bounds.yMin() < clip.yMax();
        if (!overlaps) return false;
    }
    return true;
}

bool Image::Raycast(Vector2 screenPoint) const {
    if (!Graphic::Raycast(screenPoint)) return false;
    if (alphaHitTestMinimumThreshold <= 0) return true;
    float alpha = color.a;
    if (cornerRadius > 0) {
        const auto local = RectGeometry::WorldToLocal(rectTransform(), screenPoint);
        if (!local) return false;
        const Rect r = RectGeometry::GetRect(rectTransform());
        const float radius = std::min({cornerRadius, r.width / 2, r.height / 2});
        // The nearest point of the inner rectangle whose corners are the circles' centres.
        const float cx = std::clamp(local->x, r.xMin() + radius, r.xMax() - radius);
        const float cy = std::clamp(local->y, r.yMin() + radius, r.yMax() - radius);
        const float dx = local->x - cx, dy = local->y - cy;
        if (dx * dx + dy * dy > radius * radius) alpha = 0;
    }
    return alpha >= alphaHitTestMinimumThreshold;
}

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

void Image::SetNativeSize() {
    if (!sprite) return;
    auto& rt = rectTransform();
    RectGeometry::SetSizeWithCurrentAnchors(rt, RectGeometry::Axis::Horizontal, sprite->size.x);
    RectGeometry::SetSizeWithCurrentAnchors(rt, RectGeometry::Axis::Vertical, sprite->size.y);
}

}  // namespace Palquin::Platform::UI
