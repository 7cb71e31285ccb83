#include "Core/Views/ScrollViewOcclusion.h"

#include "Platform/Engine/Application.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/LayoutGroup.h"
#include "Platform/UI/RectGeometry.h"
#include "Platform/UI/ScrollRect.h"

namespace Palquin::Core::Views {

using namespace Palquin::Platform::UI;
namespace RG = Platform::UI::RectGeometry;

void ScrollViewOcclusion::Awake() {
    if (!InitByUser) Init();
}

void ScrollViewOcclusion::Init() {
    auto* scroll = GetComponent<ScrollRect>();
    if (!scroll) {
        Platform::Engine::Debug::LogError("ScrollViewOcclusion: no scroll view found on " + gameObject()->path());
        return;
    }
    _scrollView = scroll;
    scrolled_ = scroll->onValueChanged.AddListener([this](Vector2 p) { OnScroll(p); });
    _isHorizontal = scroll->horizontal;
    _isVertical = scroll->vertical;
    items.clear();
    if (auto* content = scroll->content.Get()) {
        for (std::size_t i = 0; i < content->childCount(); ++i) items.push_back(content->GetChild(i));
        _verticalLayoutGroup = content->GetComponent<VerticalLayoutGroup>();
        _horizontalLayoutGroup = content->GetComponent<HorizontalLayoutGroup>();
        _gridLayoutGroup = content->GetComponent<GridLayoutGroup>();
        _contentSizer = content->GetComponent<ContentSizeFitter>();
    }
}

void ScrollViewOcclusion::DisableGridComponents() {
    if (!_scrollView) return;
    const Vector2 size = RG::GetSize(_scrollView->rectTransform());
    // An empty list has no first item to measure: the margin is then half the view.
    auto* firstItem = items.empty() ? nullptr : items.front().Get();
    const Vector2 first = firstItem ? firstItem->rectTransform().sizeDelta : Vector2{0, 0};
    if (_isVertical) _disableMarginY = size.y / 2 + first.y;
    if (_isHorizontal) _disableMarginX = size.x / 2 + first.x;
    if (_verticalLayoutGroup) _verticalLayoutGroup->SetEnabled(false);
    if (_horizontalLayoutGroup) _horizontalLayoutGroup->SetEnabled(false);
    if (_gridLayoutGroup) _gridLayoutGroup->SetEnabled(false);
    if (_contentSizer) _contentSizer->SetEnabled(false);
    hasDisabledGridComponents = true;
}

void ScrollViewOcclusion::OnScroll(Vector2 /*position*/) {
    if (!_scrollView) return;
    if (!hasDisabledGridComponents) DisableGridComponents();
    auto& view = _scrollView->rectTransform();
    for (const auto& weak : items) {
        auto* item = weak.Get();
        if (!item || (!_isVertical && !_isHorizontal)) continue;
        auto local = RG::WorldToLocal(view, RG::GetWorldPosition(item->rectTransform()));
        if (!local) continue;
        bool shown = true;
        if (_isVertical) shown = shown && local->y >= -_disableMarginY && local->y <= _disableMarginY;
        if (_isHorizontal) shown = shown && local->x >= -_disableMarginX && local->x <= _disableMarginX;
        item->SetActive(shown);
    }
}

}  // namespace Palquin::Core::Views
