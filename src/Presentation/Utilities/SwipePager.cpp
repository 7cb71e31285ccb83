#include "Presentation/Utilities/SwipePager.h"

#include <cmath>

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/RectGeometry.h"
#include "Platform/UI/ScrollRect.h"
#include "Presentation/Utilities/PagePager.h"

namespace Palquin::Presentation::Utilities {

namespace RG = Platform::UI::RectGeometry;

void SwipePager::Awake() {
    _pager = GetComponent<PagePager>();
    _scrollView = GetComponent<Platform::UI::ScrollRect>();
    _content = _scrollView ? _scrollView->content.Get() : nullptr;
}

void SwipePager::Start() {
    _panelCount = _content ? static_cast<int>(_content->childCount()) : 0;
    if (_scrollView) {
        auto* viewport = _scrollView->viewport.Get();
        _panelWidthPx = RG::GetSize(viewport ? viewport->rectTransform() : _scrollView->rectTransform()).x;
    }
}

void SwipePager::OnBeginDrag(Platform::UI::PointerEventData&) { _totalDragPx = 0; }

void SwipePager::OnDrag(Platform::UI::PointerEventData& e) {
    if (!_scrollView || !_content) return;
    const float contentWidth = RG::GetSize(_content->rectTransform()).x;
    if (contentWidth > 0)
        _scrollView->SetHorizontalNormalizedPosition(_scrollView->horizontalNormalizedPosition() - e.delta.x / contentWidth);
    _totalDragPx += e.delta.x;
    if (_pager) _pager->UpdatePanelScales();
}

int SwipePager::RoundHalfToEven(float value) {
    const float down = std::floor(value);
    const float rest = value - down;
    int n = static_cast<int>(down);
    if (rest > 0.5f || (rest == 0.5f && (n % 2 != 0))) ++n;
    return n;
}

int SwipePager::TargetPage(float r, float threshold, float position, int panelCount, int currentPage) {
    if (std::abs(r) < threshold) return RoundHalfToEven(position * static_cast<float>(panelCount - 1));
    const int steps = std::max(1, static_cast<int>(std::floor(std::abs(r))));
    return r > 0 ? currentPage - steps : currentPage + steps;
}

void SwipePager::OnEndDrag(Platform::UI::PointerEventData&) {
    if (!_pager || !_scrollView) return;
    // A view without width gives no ratio; the drag then settles on the nearest page.
    const float r = _panelWidthPx > 0 ? _totalDragPx / _panelWidthPx : 0.0f;
    int target = TargetPage(r, _swipeThreshold, _scrollView->horizontalNormalizedPosition(), _panelCount,
                            _pager->currentPageIndex());
    if (target > _panelCount - 1) target = _panelCount - 1;
    if (target < 0) target = 0;
    _pager->SetPage(target);
}

}  // namespace Palquin::Presentation::Utilities
