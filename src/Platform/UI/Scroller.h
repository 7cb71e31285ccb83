#pragma once

// A virtualised list: however many rows its delegate reports, only the rows in
// view have cell views (plus one spare after them), and the views of rows
// scrolled out are handed back to the delegate for the rows scrolled in,
// per template.
//
//   scroller->SetDelegate(this);                 // GetNumberOfCells, GetCellViewSize, GetCellView
//   scroller->ReloadData(1);                      // rebuild, landing at the end
//   // in GetCellView(scroller, dataIndex, cellIndex):
//   auto* cell = static_cast<RowView*>(scroller.GetCellView(rowTemplate));
//
// Positions run from the start of the list (0: the first row at the top, or
// the left) to `scrollSize()` (the last row at the bottom); a normalised
// position is that divided by the scroll size. The scroller needs a
// `ScrollRect` on its object (one is added if missing) whose viewport is the
// scroller's own rectangle and whose content it creates and sizes. Dragging
// and flicking the scroll rect move the list; code moves it with
// `SetScrollPosition`, `ReloadData` and `JumpToDataIndex` (eased jumps run as
// a tween of the runtime's manager, in the frame's animation step).
// `scrollerScrolled` is raised after every move with (scroller, normalised
// position, scroll position): the normalised position is what
// `normalizedScrollPosition()` answers, 0 at the first row and 1 at the end,
// so "reaches 1" means the list was scrolled to its end.
// `cellViewInstantiated` is raised once for each cell view the list makes from
// a template (not again when it recycles it), before the delegate fills it.
// Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Animation/Ease.h"
#include "Platform/Animation/Tween.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"
#include "Platform/UI/LayoutGroup.h"
#include "Platform/UI/ListWindow.h"
#include "Platform/UI/ScrollRect.h"
#include "Platform/UI/Template.h"

namespace Palquin::Platform::UI {

class Scroller;

// Base of the list's cells. A cell learns its row through `dataIndex` each
// time it is handed out; `RefreshCellView` redraws it in place.
class ScrollerCellView : public Engine::Component {
public:
    // Template the cell was made from (its name), the key of recycling.
    std::string cellIdentifier;
    int dataIndex = -1;
    int cellIndex = -1;
    // True while the cell shows a row.
    bool active = false;

    virtual void RefreshCellView() {}

private:
    friend class Scroller;
    const void* templateIdentity_ = nullptr;
};

struct IScrollerDelegate {
    virtual ~IScrollerDelegate() = default;
    virtual int GetNumberOfCells(Scroller& scroller) = 0;
    // Height (width for a horizontal list) of the row.
    virtual float GetCellViewSize(Scroller& scroller, int dataIndex) = 0;
    // The cell for the row, from `scroller.GetCellView(template)`.
    virtual ScrollerCellView* GetCellView(Scroller& scroller, int dataIndex, int cellIndex) = 0;
};

class Scroller : public Engine::Component {
public:
    enum class ScrollDirection { Vertical, Horizontal };

    ScrollDirection scrollDirection = ScrollDirection::Vertical;
    float spacing = 0;
    // Top and bottom count for a vertical list, left and right for a horizontal one.
    RectOffset padding;
    // Raised after the list moved: (scroller, normalised position 0..1, scroll position).
    Engine::Event<Scroller*, float, float> scrollerScrolled;
    // Raised when a cell view is made from its template: (scroller, the new cell).
    Engine::Event<Scroller*, ScrollerCellView*> cellViewInstantiated;

    IScrollerDelegate* delegate() const { return delegate_; }
    // The delegate must outlive the scroller or be replaced (null) before it dies.
    void SetDelegate(IScrollerDelegate* d) { delegate_ = d; }

    ScrollRect* scrollRect() const { return scrollRect_.Get(); }
    Engine::GameObject* container() const { return container_.Get(); }

    // Asks the delegate for everything again and lands at a normalised position.
    void ReloadData(float scrollPositionFactor = 0);
    // Redraws the cells in view.
    void RefreshActiveCellViews();
    // A cell of the template: one that left the view, a recycled one, or a new copy.
    ScrollerCellView* GetCellView(const Template& cellTemplate);
    // The cell showing the row, or null when the row is not in view.
    ScrollerCellView* GetCellViewAtDataIndex(int dataIndex) const;
    // The cells showing rows, in row order.
    std::vector<ScrollerCellView*> activeCellViews() const;

    int NumberOfCells() const { return window_.count(); }
    float scrollPosition() const;
    void SetScrollPosition(float position);
    float scrollSize() const;
    float normalizedScrollPosition() const;
    float viewportSize() const;
    float contentSize() const { return window_.ContentSize(); }
    // Offset of the row's start edge from the content's start.
    float GetScrollPositionForDataIndex(int dataIndex, bool before = true) const;
    // First and last rows with a cell (the spare included); -1 when none.
    int startDataIndex() const { return shown_.first; }
    int endDataIndex() const { return shown_.last; }

    // Scrolls so that the point `cellOffset` of the row (0 its start, 1 its
    // end) lies at `scrollerOffset` of the view (0 its start, 1 its end);
    // with an easing, over `tweenTime` seconds of unscaled time. `onComplete`
    // runs when the list arrives (at once without a tween).
    void JumpToDataIndex(int dataIndex, float scrollerOffset = 0, float cellOffset = 0, bool useSpacing = true,
                         std::optional<Animation::Easing> tween = std::nullopt, float tweenTime = 0,
                         std::function<void()> onComplete = {});
    bool isTweening() const { return tween_.IsActive(); }

    // Cells made since the scroller was created (recycled ones are not made again).
    int createdCellViewCount() const { return created_; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Pool {
        const void* identity;
        std::string name;
        std::vector<Engine::Weak<ScrollerCellView>> cells;
    };

    void ConfigureContent();
    void ApplyPosition(float position);
    void UpdateWindow(bool force);
    void Place(ScrollerCellView& cell, int dataIndex);
    void Recycle(std::vector<Engine::Weak<ScrollerCellView>>& leaving);
    ListWindow::Range WantedRange() const;
    void OnScrollRectMoved();

    IScrollerDelegate* delegate_ = nullptr;
    Engine::Weak<ScrollRect> scrollRect_;
    Engine::Weak<Engine::GameObject> container_;
    ListWindow window_;
    ListWindow::Range shown_;
    std::vector<Engine::Weak<ScrollerCellView>> active_;   // row order
    std::vector<Engine::Weak<ScrollerCellView>> leaving_;  // left the view in the current update
    std::vector<Pool> pools_;
    int created_ = 0;
    bool updating_ = false;
    float lastViewport_ = -1;
    std::optional<float> pendingReload_;
    Engine::Subscription scrollRectMoved_;
    Animation::Tween tween_;  // an eased jump under way
};

}  // namespace Palquin::Platform::UI
