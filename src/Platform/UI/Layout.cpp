#include "Platform/UI/Layout.h"

#include "Platform/UI/LayoutGroup.h"
#include "Platform/UI/RectGeometry.h"

#include <algorithm>
#include <cmath>

namespace Palquin::Platform::UI {

namespace LayoutUtility {

namespace {
enum class Which { Min, Preferred, Flexible };

float Read(const ILayoutElement& e, int axis, Which which) {
    switch (which) {
        case Which::Min: return axis == 0 ? e.minWidth() : e.minHeight();
        case Which::Preferred: return axis == 0 ? e.preferredWidth() : e.preferredHeight();
        case Which::Flexible: return axis == 0 ? e.flexibleWidth() : e.flexibleHeight();
    }
    return -1;
}

float Get(const Engine::GameObject& object, int axis, Which which) {
    float value = -1;
    int best = -1000000;
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        auto* c = object.GetComponentAt(i);
        if (!c || !c->enabled()) continue;
        auto* e = dynamic_cast<const ILayoutElement*>(c);
        if (!e) continue;
        if (auto* le = dynamic_cast<const LayoutElement*>(c); le && le->ignoreLayout) continue;
        float v = Read(*e, axis, which);
        if (v < 0 || !std::isfinite(v)) continue;
        int p = e->layoutPriority();
        if (p > best) {
            best = p;
            value = v;
        } else if (p == best) {
            value = std::max(value, v);
        }
    }
    return value;
}
}  // namespace

float GetMinSize(const Engine::GameObject& object, int axis) { return std::max(0.0f, Get(object, axis, Which::Min)); }

float GetPreferredSize(const Engine::GameObject& object, int axis) {
    return std::max(GetMinSize(object, axis), std::max(0.0f, Get(object, axis, Which::Preferred)));
}

float GetFlexibleSize(const Engine::GameObject& object, int axis) {
    return std::max(0.0f, Get(object, axis, Which::Flexible));
}

bool TakesPartInLayout(const Engine::GameObject& object) {
    if (!object.activeInHierarchy()) return false;
    for (auto* le : object.GetComponents<LayoutElement>()) {
        if (le->enabled() && le->ignoreLayout) return false;
    }
    return true;
}

}  // namespace LayoutUtility

namespace LayoutRebuilder {

namespace {
bool HasLayoutComponent(const Engine::GameObject& o) {
    for (auto* g : o.GetComponents<LayoutGroup>()) {
        if (g->enabled()) return true;
    }
    for (auto* f : o.GetComponents<ContentSizeFitter>()) {
        if (f->enabled()) return true;
    }
    for (auto* f : o.GetComponents<AspectRatioFitter>()) {
        if (f->enabled()) return true;
    }
    return false;
}

void ApplyAxis(Engine::GameObject& o, int axis) {
    if (!o.activeInHierarchy()) return;
    for (auto* f : o.GetComponents<ContentSizeFitter>()) {
        if (f->enabled()) f->SetLayoutAlongAxis(axis);
    }
    for (auto* g : o.GetComponents<LayoutGroup>()) {
        if (g->enabled()) g->SetLayoutAlongAxis(axis);
    }
    if (axis == 1) {
        for (auto* f : o.GetComponents<AspectRatioFitter>()) {
            if (f->enabled()) f->Apply();
        }
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) ApplyAxis(*o.GetChild(i), axis);
}
}  // namespace

void ForceRebuildLayoutImmediate(Engine::RectTransform& root) {
    auto* o = root.gameObject();
    if (!o) return;
    ApplyAxis(*o, 0);
    ApplyAxis(*o, 1);
}

bool IsControlledFromAbove(const Engine::GameObject& object) {
    for (auto* p = object.parent(); p; p = p->parent()) {
        if (!p->activeInHierarchy()) return false;
        if (HasLayoutComponent(*p)) return true;
    }
    return false;
}

}  // namespace LayoutRebuilder

// ---- groups -----------------------------------------------------------------

std::vector<Engine::GameObject*> LayoutGroup::rectChildren() const {
    std::vector<Engine::GameObject*> out;
    auto* o = gameObject();
    for (std::size_t i = 0; i < o->childCount(); ++i) {
        auto* c = o->GetChild(i);
        if (LayoutUtility::TakesPartInLayout(*c)) out.push_back(c);
    }
    return out;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    int index = static_cast<int>(childAlignment);
    if (axis == 0) return static_cast<float>(index % 3) * 0.5f;
    return static_cast<float>(index / 3) * 0.5f;  // 0 upper, 0.5 middle, 1 lower
}

void LayoutGroup::SetChildAlongAxis(Engine::GameObject& child, int axis, float pos, float size) const {
    auto& rt = child.rectTransform();
    // Anchored at the group's top-left corner, so positions read from there.
    if (axis == 0) {
        rt.anchorMin.x = rt.anchorMax.x = 0;
        rt.sizeDelta.x = size;
        rt.anchoredPosition.x = pos + size * rt.pivot.x;
    } else {
        rt.anchorMin.y = rt.anchorMax.y = 1;
        rt.sizeDelta.y = size;
        rt.anchoredPosition.y = -pos - size * (1 - rt.pivot.y);
    }
}

void LayoutGroup::SetChildPositionAlongAxis(Engine::GameObject& child, int axis, float pos) const {
    float size = RectGeometry::GetSize(child.rectTransform()).x;
    if (axis == 1) size = RectGeometry::GetSize(child.rectTransform()).y;
    SetChildAlongAxis(child, axis, pos, size);
}

void LayoutGroup::LateUpdate() {
    if (!LayoutRebuilder::IsControlledFromAbove(*gameObject())) LayoutRebuilder::ForceRebuildLayoutImmediate(rectTransform());
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(const Engine::GameObject& child, int axis, float& min,
                                                 float& preferred, float& flexible) const {
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    if (control) {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    } else {
        Vector2 size = RectGeometry::GetSize(child.rectTransform());
        min = preferred = axis == 0 ? size.x : size.y;
        flexible = 0;
    }
    if (expand) flexible = std::max(flexible, 1.0f);
}

float HorizontalOrVerticalLayoutGroup::Total(int axis, Size which) const {
    bool along = (axis == 1) == vertical_;
    float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    auto children = rectChildren();
    float total = 0;
    for (auto* c : children) {
        float mn, pr, fl;
        ChildSizes(*c, axis, mn, pr, fl);
        float v = which == Size::Min ? mn : which == Size::Preferred ? pr : fl;
        total = along ? total + v : std::max(total, v);
    }
    if (which == Size::Flexible) return total;
    if (along && children.size() > 1) total += spacing * static_cast<float>(children.size() - 1);
    return total + pad;
}

void HorizontalOrVerticalLayoutGroup::SetLayoutAlongAxis(int axis) {
    auto children = rectChildren();
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    Vector2 mySize = RectGeometry::GetSize(rectTransform());
    float size = axis == 0 ? mySize.x : mySize.y;
    float padStart = axis == 0 ? padding.left : padding.top;
    float inner = size - (axis == 0 ? padding.horizontal() : padding.vertical());
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool along = (axis == 1) == vertical_;
    float align = AlignmentOnAxis(axis);

    if (!along) {
        for (auto* c : children) {
            float mn, pr, fl;
            ChildSizes(*c, axis, mn, pr, fl);
            float s = control ? std::clamp(inner, mn, fl > 0 ? std::max(inner, mn) : pr) : pr;
            SetChildAlongAxis(*c, axis, padStart + (inner - s) * align, s);
        }
        return;
    }

    float minTotal = Total(axis, Size::Min) - (axis == 0 ? padding.horizontal() : padding.vertical());
    float prefTotal = Total(axis, Size::Preferred) - (axis == 0 ? padding.horizontal() : padding.vertical());
    float flexTotal = Total(axis, Size::Flexible);
    // Between the minimum and the preferred sizes when space is short; the
    // extra shared by the flexible children when there is more.
    float minToPref = prefTotal > minTotal ? std::clamp((inner - minTotal) / (prefTotal - minTotal), 0.0f, 1.0f) : 1.0f;
    float extra = inner > prefTotal && flexTotal > 0 ? (inner - prefTotal) / flexTotal : 0.0f;
    float used = (inner > prefTotal && flexTotal > 0) ? inner : std::min(inner, prefTotal);
    if (!control) used = prefTotal;
    float pos = padStart + (flexTotal > 0 && control ? 0.0f : std::max(0.0f, inner - used) * align);
    for (auto* c : children) {
        float mn, pr, fl;
        ChildSizes(*c, axis, mn, pr, fl);
        float s = control ? mn + (pr - mn) * minToPref + fl * extra : pr;
        SetChildAlongAxis(*c, axis, pos, s);
        pos += s + spacing;
    }
}

int GridLayoutGroup::columnCount() const {
    auto n = static_cast<int>(rectChildren().size());
    int count = std::max(1, constraintCount);
    switch (constraint) {
        case Constraint::FixedColumnCount: return count;
        case Constraint::FixedRowCount: return std::max(1, (n + count - 1) / count);
        case Constraint::Flexible: {
            float width = RectGeometry::GetSize(rectTransform()).x - padding.horizontal();
            int fit = static_cast<int>(std::floor((width + spacing.x + 0.001f) / (cellSize.x + spacing.x)));
            return std::max(1, fit);
        }
    }
    return 1;
}

int GridLayoutGroup::rowCount() const {
    auto n = static_cast<int>(rectChildren().size());
    if (constraint == Constraint::FixedRowCount) return std::max(1, constraintCount);
    int cols = columnCount();
    return (n + cols - 1) / cols;
}

float GridLayoutGroup::Total(int axis, Size which) const {
    if (which == Size::Flexible) return 0;
    int cells = axis == 0 ? columnCount() : rowCount();
    if (rectChildren().empty()) cells = 0;
    float cell = axis == 0 ? cellSize.x : cellSize.y;
    float gap = axis == 0 ? spacing.x : spacing.y;
    float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    return pad + cells * cell + std::max(0, cells - 1) * gap;
}

void GridLayoutGroup::SetLayoutAlongAxis(int axis) {
    auto children = rectChildren();
    const int n = static_cast<int>(children.size());
    int cols = columnCount();
    // The cells as a block, placed in the free space by the child alignment.
    const int cells = axis == 0 ? std::min(cols, n) : (n + cols - 1) / cols;
    const float cell = axis == 0 ? cellSize.x : cellSize.y;
    const float gap = axis == 0 ? spacing.x : spacing.y;
    const float lead = axis == 0 ? padding.left : padding.top;
    const float used = static_cast<float>(cells) * cell + static_cast<float>(std::max(0, cells - 1)) * gap +
                       (axis == 0 ? padding.horizontal() : padding.vertical());
    const Vector2 size = RectGeometry::GetSize(rectTransform());
    const float start = lead + ((axis == 0 ? size.x : size.y) - used) * AlignmentOnAxis(axis);
    for (int i = 0; i < n; ++i) {
        const int place = axis == 0 ? i % cols : i / cols;
        SetChildAlongAxis(*children[static_cast<std::size_t>(i)], axis, start + static_cast<float>(place) * (cell + gap), cell);
    }
}

// ---- fitters ----------------------------------------------------------------

void ContentSizeFitter::SetLayoutAlongAxis(int axis) {
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) return;
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*gameObject(), axis)
                                          : LayoutUtility::GetPreferredSize(*gameObject(), axis);
    RectGeometry::SetSizeWithCurrentAnchors(rectTransform(), axis == 0 ? RectGeometry::Axis::Horizontal : RectGeometry::Axis::Vertical,
                                            size);
}

void ContentSizeFitter::LateUpdate() {
    if (!LayoutRebuilder::IsControlledFromAbove(*gameObject())) LayoutRebuilder::ForceRebuildLayoutImmediate(rectTransform());
}

void AspectRatioFitter::Apply() {
    if (aspectMode == AspectMode::None || !(aspectRatio > 0) || !std::isfinite(aspectRatio)) return;
    auto& rt = rectTransform();
    Vector2 size = RectGeometry::GetSize(rt);
    using RectGeometry::Axis;
    switch (aspectMode) {
        case AspectMode::WidthControlsHeight:
            RectGeometry::SetSizeWithCurrentAnchors(rt, Axis::Vertical, size.x / aspectRatio);
            break;
        case AspectMode::HeightControlsWidth:
            RectGeometry::SetSizeWithCurrentAnchors(rt, Axis::Horizontal, size.y * aspectRatio);
            break;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            Rect parent = RectGeometry::GetParentRect(rt);
            if (parent.width <= 0 || parent.height <= 0) return;
            Vector2 s{parent.width, parent.width / aspectRatio};
            bool tooTall = s.y > parent.height;
            if ((aspectMode == AspectMode::FitInParent) == tooTall) s = {parent.height * aspectRatio, parent.height};
            rt.anchorMin = {0, 0};
            rt.anchorMax = {1, 1};
            rt.anchoredPosition = {0, 0};
            rt.sizeDelta = {s.x - parent.width, s.y - parent.height};
            break;
        }
        case AspectMode::None:
            break;
    }
}

void AspectRatioFitter::LateUpdate() {
    if (!LayoutRebuilder::IsControlledFromAbove(*gameObject())) Apply();
}

}  // namespace Palquin::Platform::UI
