#pragma once

// Turns a horizontal drag on the carousel into a page change: a short drag
// settles on the nearest page (halves to the even one), a drag of at least
// `_swipeThreshold` page widths turns ⌊widths⌋ pages (at least one), back for a
// drag to the right. The page count is read on the first frame: build the pages first.
//
//   scroll->AddComponent<SwipePager>();   // after the PagePager
//
// Main thread only.

#include "Platform/Engine/Component.h"
#include "Platform/UI/EventSystem.h"

namespace Palquin::Platform::UI {
class ScrollRect;
}

namespace Palquin::Presentation::Utilities {

class PagePager;

class SwipePager : public Platform::Engine::Component,
                   public Platform::UI::IBeginDragHandler,
                   public Platform::UI::IDragHandler,
                   public Platform::UI::IEndDragHandler {
public:
    float _swipeThreshold = 0.1f;

    void OnBeginDrag(Platform::UI::PointerEventData& e) override;
    void OnDrag(Platform::UI::PointerEventData& e) override;
    void OnEndDrag(Platform::UI::PointerEventData& e) override;

    // The page a drag of `dragPages` page widths ends on (before clamping).
    static int TargetPage(float dragPages, float threshold, float position, int panelCount, int currentPage);
    // Nearest integer, halves to the even one.
    static int RoundHalfToEven(float value);

protected:
    void Awake() override;
    void Start() override;

private:
    PagePager* _pager = nullptr;
    Platform::UI::ScrollRect* _scrollView = nullptr;
    Platform::Engine::GameObject* _content = nullptr;
    int _panelCount = 0;
    float _panelWidthPx = 0;
    float _totalDragPx = 0;
};

}  // namespace Palquin::Presentation::Utilities
