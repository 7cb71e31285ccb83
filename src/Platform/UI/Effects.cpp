#include "Platform/Engine/Time.h"
#include "Platform/UI/RectGeometry.h"
#include "Platform/UI/ShineEffect.h"
#include "Platform/UI/UILineRenderer.h"

#include <algorithm>
#include <cmath>

namespace Palquin::Platform::UI {

std::vector<Vector2> UILineRenderer::ResolvedPoints() const {
    if (!relativeSize) return points_;
    Rect r = RectGeometry::GetRect(rectTransform());
    std::vector<Vector2> out;
    out.reserve(points_.size());
    for (const auto& p : points_) out.push_back({r.x + p.x * r.width, r.y + p.y * r.height});
    return out;
}

float UILineRenderer::length() const {
    auto pts = ResolvedPoints();
    float total = 0;
    for (std::size_t i = 1; i < pts.size(); ++i) total += (pts[i] - pts[i - 1]).magnitude();
    return total;
}

bool UILineRenderer::Raycast(Vector2 screenPoint) const {
    if (!raycastTarget || !isActiveAndEnabled()) return false;
    auto local = RectGeometry::WorldToLocal(rectTransform(), screenPoint);
    if (!local) return false;
    auto pts = ResolvedPoints();
    float reach = std::max(0.0f, lineThickness) / 2;
    for (std::size_t i = 1; i < pts.size(); ++i) {
        Vector2 a = pts[i - 1], b = pts[i];
        Vector2 ab = b - a;
        float len2 = ab.x * ab.x + ab.y * ab.y;
        float t = len2 > 0 ? std::clamp(((local->x - a.x) * ab.x + (local->y - a.y) * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
        Vector2 nearest = a + ab * t;
        if ((*local - nearest).magnitude() <= reach) return true;
    }
    return false;
}

void ShineEffect::SetLocation(float value) { location_ = std::clamp(value, 0.0f, 1.0f); }

void ShineEffect::Play() {
    if (!isActiveAndEnabled()) return;
    playing_ = true;
    elapsed_ = 0;
    location_ = 0;
}

void ShineEffect::Stop() {
    playing_ = false;
    location_ = 0;
}

void ShineEffect::OnEnable() {
    if (playOnEnable) Play();
}

void ShineEffect::OnDisable() { Stop(); }

void ShineEffect::Update() {
    if (!playing_) return;
    elapsed_ += Engine::Time::deltaTime();
    float d = std::max(duration, 1e-3f);
    if (elapsed_ < d) {
        location_ = elapsed_ / d;
        return;
    }
    location_ = 1;
    if (!loop) {
        playing_ = false;
        return;
    }
    if (elapsed_ >= d + std::max(0.0f, loopDelay)) {
        elapsed_ = 0;
        location_ = 0;
    }
}

}  // namespace Palquin::Platform::UI
