#include "Platform/UI/Slider.h"

#include "Platform/UI/RectGeometry.h"

#include <algorithm>
#include <cmath>

namespace Palquin::Platform::UI {

void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Set(value_, true);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    if (!std::isfinite(v)) return;
    float lo = std::min(minValue_, maxValue_);
    float hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (maxValue_ == minValue_) return 0;
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float v) { SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(v, 0.0f, 1.0f)); }

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    int axis = (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1;
    if (auto* fill = fillRect.Get()) {
        auto& rt = fill->rectTransform();
        if (axis == 0) {
            rt.anchorMin.x = reversed ? 1 - n : 0;
            rt.anchorMax.x = reversed ? 1 : n;
        } else {
            rt.anchorMin.y = reversed ? 1 - n : 0;
            rt.anchorMax.y = reversed ? 1 : n;
        }
    }
    if (auto* handle = handleRect.Get()) {
        auto& rt = handle->rectTransform();
        float at = reversed ? 1 - n : n;
        if (axis == 0) {
            rt.anchorMin.x = rt.anchorMax.x = at;
        } else {
            rt.anchorMin.y = rt.anchorMax.y = at;
        }
    }
}

void Slider::MoveTo(Vector2 screenPoint) {
    auto local = RectGeometry::WorldToLocal(rectTransform(), screenPoint);
    if (!local) return;
    Rect r = RectGeometry::GetRect(rectTransform());
    bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    float length = horizontal ? r.width : r.height;
    if (length <= 0) return;
    float t = horizontal ? (local->x - r.x) / length : (local->y - r.y) / length;
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    Selectable::OnPointerDown(e);
    onPointerDown.Invoke();
    MoveTo(e.position);
}

void Slider::OnPointerUp(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    Selectable::OnPointerUp(e);
    onPointerUp.Invoke();
}

void Slider::OnDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    MoveTo(e.position);
}

void Slider::OnDestroy() {
    onValueChanged.RemoveAllListeners();
    onPointerDown.RemoveAllListeners();
    onPointerUp.RemoveAllListeners();
}

}  // namespace Palquin::Platform::UI
