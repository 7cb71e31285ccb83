/*
 * Drives a carousel of table pages by calls, arrow buttons and drags, and checks which page it
 * settles on, how long the snap takes and how the pages are scaled. Build puts the scroll view and
 * its pagers on one object, lets the first snap finish and clears the recorded changes, so a test
 * starts at page 0, or at -1 with no pages. Scroll positions are normalised: page i of n rests at
 * i / (n - 1), so page 3 of five rests at 0.75. The last test stands apart and checks a button
 * grid fed through a Scroller.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/UiFixture.h"

#include "Platform/UI/RectGeometry.h"
#include "Platform/UI/ScrollRect.h"
#include "Platform/UI/Scroller.h"
#include "Platform/UI/Template.h"
#include "Presentation/Utilities/PageItem.h"
#include "Presentation/Utilities/ButtonCellView.h"
#include "Presentation/Utilities/ButtonGridPager.h"
#include "Presentation/Utilities/ButtonPager.h"
#include "Presentation/Utilities/PagePager.h"
#include "Presentation/Utilities/SwipePager.h"

using namespace Palquin::Presentation::Utilities;
using namespace Palquin::Testing;
using Palquin::Platform::Engine::GameObject;
using Palquin::Platform::UI::Button;
using Palquin::Platform::UI::PointerEventData;
using Palquin::Platform::UI::ScrollRect;
using Palquin::Platform::UI::Scroller;
using Palquin::Platform::UI::Template;
using Palquin::Platform::UI::Text;
using Palquin::Platform::UI::UiDriver;
using Palquin::Presentation::Utilities::PageItem;
using Table = Palquin::Services::Models::Games::TableServiceOutput;

namespace {

// A page is as wide as the view, so 400 px of drag count as one page.
constexpr float kPageWidth = 400;

Template PageTemplate() {
    return Template("PageItem", [](GameObject* parent) {
        GameObject* page = UiBuild::Object(parent, "Page", {0, 0}, {kPageWidth, 600});
        auto* item = page->AddComponent<PageItem>();
        // This text stays on a page whose duration has no title of its own, which the title test
        // relies on.
        item->titleText = UiBuild::AddText(page, "Title", "template title");
        item->newGameButton = UiBuild::AddButton(page, "NewGame", "بازی جدید", {0, -200});
        return page;
    });
}

// The number goes into the field that is later read back as turnDuration.
std::vector<Table> Tables(std::vector<int> durations) {
    std::vector<Table> out;
    for (int d : durations) out.push_back({d, "t" + std::to_string(d)});
    return out;
}

class Pagers : public UiFixture {
protected:
    // A 400-wide view whose content holds the pages side by side.
    void Build(std::vector<int> durations, bool withButtons = true) {
        view = UiBuild::Object(canvas, "Carousel", {0, 0}, {kPageWidth, 600});
        // Five pages make the content 2000 px wide, of which 1600 can be scrolled.
        GameObject* content = UiBuild::Object(view, "Content", {0, 0}, {kPageWidth * durations.size(), 600});
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->vertical = false;
        scroll->movementType = ScrollRect::MovementType::Clamped;
        // The pager is handed no scroll view and works on the one of its own object, so the
        // ScrollRect is added and given its content first.
        pager = view->AddComponent<PagePager>(PageTemplate());
        pager->InitializePages(Tables(durations), [this] { ++matches; });
        // The pages are centred on the content by hand: with five of them the middle is 2, so page
        // 0 sits at -800 and page 4 at 800. With no pages the body does not run.
        for (std::size_t i = 0; i < content->childCount(); ++i)
            content->GetChild(i)->rectTransform().anchoredPosition = {kPageWidth * (i - (durations.size() - 1) / 2.0f), 0};
        if (withButtons) {
            prev = UiBuild::AddButton(canvas, "Prev", "<", {-500, 0});
            next = UiBuild::AddButton(canvas, "Next", ">", {500, 0});
            view->AddComponent<ButtonPager>(prev, next);
        }
        swipe = view->AddComponent<SwipePager>();
        // The subscription is held by the fixture, so it lasts for the whole test and not just for
        // Build.
        listener = pager->OnPageChanged.AddListener([this](int i) { changes.push_back(i); });
        RunFrame();  // first frame: snaps to page 0, the swipe reads the page count
        // A snap that moves no page takes 0.15 s, so 0.2 s outlasts the opening one.
        RunFor(0.2);
        changes.clear();
    }

    float Scale(int page) const { return pager->content()->GetChild(page)->rectTransform().localScale.x; }

    GameObject* view = nullptr;
    ScrollRect* scroll = nullptr;
    PagePager* pager = nullptr;
    SwipePager* swipe = nullptr;
    Button* prev = nullptr;
    Button* next = nullptr;
    std::vector<int> changes;
    int matches = 0;
    Palquin::Platform::Engine::Subscription listener;
};

TEST_F(Pagers, SnapsTakeTimeByPagesMovedAndScaleThePages) {
    Build({5, 30, 240, 480, 60});
    // A snap takes 0.3 s for each page moved, so three pages take 0.9 s; staying on the same page
    // still takes 0.15 s.
    EXPECT_FLOAT_EQ(pager->SnapDuration(0, 3), 0.9f);
    EXPECT_FLOAT_EQ(pager->SnapDuration(3, 4), 0.3f);
    EXPECT_FLOAT_EQ(pager->SnapDuration(4, 4), 0.15f);

    pager->SetPage(3);
    EXPECT_EQ(changes, (std::vector<int>{3}));
    // With inertia on, the scroll view's own glide would pull against the snap.
    EXPECT_FALSE(scroll->inertia);
    RunFor(0.8);
    // The way from page 0 to page 3 takes 0.9 s, so at 0.8 s the view is still short of 0.75, and
    // at 0.95 s it has arrived.
    EXPECT_LT(scroll->horizontalNormalizedPosition(), 0.75f - 1e-3f) << "still snapping at 0.8 s";
    RunFor(0.15);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.75f, 1e-4f);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(Scale(i), i == 3 ? 1.0f : 0.6f, 1e-4f);
    }
}

TEST_F(Pagers, PageIndicesAreClamped) {
    Build({5, 30, 240, 480, 60});
    struct Case {
        int asked;
        int page;
    } cases[] = {{9, 4}, {-2, 0}, {2, 2}, {5, 4}, {-1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        pager->SetPage(c.asked);
        EXPECT_EQ(pager->currentPageIndex(), c.page);
        // The event carries the clamped index, not the one asked for.
        EXPECT_EQ(changes.back(), c.page);
    }
    // Six steps from page 0 would reach 6 without the clamp. The single step back then has to give
    // 3, which shows that the overshoot is not remembered.
    for (int i = 0; i < 6; ++i) pager->NextPage();
    EXPECT_EQ(pager->currentPageIndex(), 4);
    pager->PrevPage();
    EXPECT_EQ(pager->currentPageIndex(), 3);
}

TEST_F(Pagers, AnEmptyCarouselSitsAtMinusOne) {
    Build({});
    EXPECT_EQ(pager->currentPageIndex(), -1);
    EXPECT_EQ(pager->panelCount(), 0);
    // There is no page to scale, so the call only has to return.
    pager->UpdatePanelScales();
    EXPECT_FALSE(pager->GetPageData(0).has_value());
}

TEST_F(Pagers, OnePageGoesToZeroAndHidesBothButtons) {
    Build({30});
    pager->SetPage(0);
    RunFor(0.3);
    // With one page, i / (n - 1) would be 0 / 0. The exact comparison also fails on a NaN.
    EXPECT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);
    EXPECT_FALSE(prev->gameObject()->activeSelf());
    EXPECT_FALSE(next->gameObject()->activeSelf());
}

TEST_F(Pagers, ButtonsTurnPagesAndShowOnlyWhereThereIsAPage) {
    Build({5, 30, 240});
    EXPECT_FALSE(prev->gameObject()->activeSelf());
    EXPECT_TRUE(next->gameObject()->activeSelf());
    EXPECT_EQ(ui.Press(next), UiDriver::PressResult::Pressed);
    EXPECT_EQ(pager->currentPageIndex(), 1);
    EXPECT_TRUE(prev->gameObject()->activeSelf());
    ui.Press(next);
    // Page 2 is the last of three, so the button that led here disappears.
    EXPECT_FALSE(next->gameObject()->activeSelf());
    ui.Press(prev);
    EXPECT_EQ(pager->currentPageIndex(), 1);
}

TEST_F(Pagers, ScalesShrinkLinearlyToOnePageAway) {
    Build({5, 30, 240, 480, 60});
    scroll->SetHorizontalNormalizedPosition(0.375f);
    pager->UpdatePanelScales();
    // 0.375 of four steps is 1.5, halfway between pages 1 and 2. The scale drops by 0.4 over one
    // page of distance, so half a page gives 0.8, and pages a full step or more away stay at 0.6.
    const float expected[] = {0.6f, 0.8f, 0.8f, 0.6f, 0.6f};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(Scale(i), expected[i], 1e-4f);
    }
}

// Below the threshold of 0.1 pages the target is the page nearest to the scroll position. From the
// threshold on, the position no longer matters: the drag turns its whole number of pages, at least
// one, counted from the current page. A positive drag goes back, so 3.7 from page 1 gives 1 - 3 =
// -2.
TEST(SwipeTarget, NearestPageHalvesToEvenElsePagesTurned) {
    struct Case {
        float dragPages;
        float position;
        int current;
        int target;
    } cases[] = {
        {0.05f, 0.625f, 2, 2},    // 2.5 pages: halves go to the even page
        {0.05f, 0.375f, 1, 2},    // 1.5 -> 2
        {-0.05f, 0.125f, 1, 0},   // 0.5 -> 0
        {0.0f, 0.875f, 3, 4},     // 3.5 -> 4
        {0.0f, 0.7f, 0, 3},       // 2.8 -> 3
        {0.1f, 0.5f, 2, 1},       // at the threshold: one page back
        {-0.1f, 0.5f, 2, 3},
        {-1.3f, 0.25f, 1, 2},
        {3.7f, 0.25f, 1, -2},     // clamped later to 0
        {-2.6f, 0.0f, 0, 2},      // over two and a half widths turns two
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dragPages << " at " << c.position);
        EXPECT_EQ(SwipePager::TargetPage(c.dragPages, 0.1f, c.position, 5, c.current), c.target);
    }
}

TEST_F(Pagers, ADragEndsOnTheClampedTargetPage) {
    Build({5, 30, 240, 480, 60});
    struct Case {
        float dragPx;
        int from;
        int to;
    } cases[] = {{-520, 1, 2}, {1480, 1, 0}, {-4000, 3, 4}, {-60, 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dragPx);
        pager->SetPage(c.from);
        // The longest snap over five pages is 4 * 0.3 = 1.2 s, so the starting page has settled
        // before the drag begins.
        RunFor(1.3);
        PointerEventData e;
        swipe->OnBeginDrag(e);
        for (int i = 0; i < 4; ++i) {
            // The swipe has to add up the parts: for -60 each one is only 0.0375 of a page, and
            // just their sum of 0.15 is enough to turn it.
            e.delta = {c.dragPx / 4, 0};
            swipe->OnDrag(e);
        }
        swipe->OnEndDrag(e);
        EXPECT_EQ(pager->currentPageIndex(), c.to);
    }
}

TEST_F(Pagers, ARealDragOverTheCarouselTurnsThePage) {
    Build({5, 30, 240, 480, 60});
    view->AddComponent<Palquin::Platform::UI::Image>();  // the view's backdrop takes the touch
    struct Case {
        float dragPx;
        int from;
        int to;
    } cases[] = {{-200, 1, 2}, {1000, 3, 1}, {-30, 2, 2}, {-1200, 3, 4}};
    // Here 1000 px are 2.5 pages and turn two, while 30 px are 0.075 of a page and fall back to
    // the page they started from.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dragPx);
        pager->SetPage(c.from);
        RunFor(1.3);
        changes.clear();
        ASSERT_TRUE(ui.Drag(*view, {c.dragPx, 0}));
        RunFrame();
        EXPECT_EQ(pager->currentPageIndex(), c.to);
        // One change is expected per drag, even when the short one returns to the same page.
        EXPECT_EQ(changes, (std::vector<int>{c.to}));
        RunFor(1.3);
        EXPECT_NEAR(scroll->horizontalNormalizedPosition(), c.to / 4.0f, 1e-4f);
    }
}

TEST_F(Pagers, PageDataAndButtonsByIndex) {
    Build({5, 30, 240, 480});
    EXPECT_FALSE(pager->GetPageData(-1).has_value());
    EXPECT_FALSE(pager->GetPageData(pager->panelCount()).has_value());
    EXPECT_EQ(pager->GetPageData(2)->turnDuration, 240);

    Button* third = pager->GetButtonAtIndex(2);
    EXPECT_EQ(pager->currentPageIndex(), 2) << "asking for a button snaps to its page";
    // The button is a direct child of its page, so its parent tells which page it came from.
    EXPECT_EQ(third->gameObject()->parent(), pager->content()->GetChild(2));
    ui.Press(third);
    // The press runs the callback that was handed to InitializePages.
    EXPECT_EQ(matches, 1);
    EXPECT_EQ(pager->GetLastButton()->gameObject()->parent(), pager->content()->GetChild(3));
    EXPECT_EQ(pager->currentPageIndex(), 3);
    // Unlike SetPage, this lookup does not clamp: index 4 of four pages throws.
    EXPECT_THROW(pager->GetButtonAtIndex(4), std::out_of_range);
}

TEST_F(Pagers, RebuildingReplacesThePagesAtOnce) {
    Build({5, 30, 240});
    pager->InitializePages(Tables({480}), [] {});
    // Checked before any frame runs. If the old pages were removed only later, there would be four
    // children here and GetChild(0) would be an old page.
    EXPECT_EQ(pager->content()->childCount(), 1u);
    EXPECT_EQ(pager->panelCount(), 1);
    auto* item = pager->content()->GetChild(0)->GetComponent<PageItem>();
    EXPECT_EQ(pager->GetButtonAtIndex(0), item->newGameButton);
    RunFrame();
    EXPECT_EQ(pager->content()->childCount(), 1u);
}

TEST_F(Pagers, PageTitlesFollowTheTurnDuration) {
    Build({5, 30, 240, 480, 60});
    // Only the start of a title is compared, but exactly, spaces, line breaks and Persian or Latin
    // digits included. Durations are in minutes: 240 reads as four hours, and 60 has no title of
    // its own.
    struct Case {
        int page;
        std::string startsWith;
    } cases[] = {{0, "میز فوری فوتی \n ۵ دقیقه\n"},
                 {1, "میز فوری \n  30 دقیقه\n"},
                 {2, "میز ۴ ساعته\n"},
                 {3, "میز ۸ ساعته\n"},
                 {4, "template title"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        std::string title = pager->content()->GetChild(c.page)->GetComponent<PageItem>()->titleText->text();
        EXPECT_EQ(title.rfind(c.startsWith, 0), 0u) << title;
    }
}

// Counts its registrations, so the test can see that a cell is hooked up exactly once.
class SubjectCell : public ButtonCellView<std::string> {
public:
    int registered = 0;
    void RegisterOnClick() override { ++registered; }
};

TEST_F(Pagers, ButtonGridHasOneCellOf131PerItem) {
    GameObject* o = UiBuild::Object(canvas, "Grid", {0, 0}, {400, 600});
    // Added before the grid, which gets no scroller passed in and has to find this one on its own
    // object.
    auto* scroller = o->AddComponent<Scroller>();
    Template cell("Cell", [](GameObject* parent) {
        GameObject* c = UiBuild::Object(parent, "SubjectCell", {0, 0}, {400, 131});
        c->AddComponent<SubjectCell>();
        return c;
    });
    auto* grid = o->AddComponent<ButtonGridPager<std::string, SubjectCell>>(cell, nullptr);
    EXPECT_EQ(grid->_scroller, scroller) << "taken from the same object";
    grid->SetItems(std::vector<std::string>{"a", "b", "c"}, [](SubjectCell* c, const std::string& item) {
        c->SetData(item);
    });
    EXPECT_EQ(grid->GetNumberOfCells(*scroller), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(grid->GetCellViewSize(*scroller, i), 131);
    // Three cells of 131 take 393 of the 600 px height, so the third is in view without scrolling.
    auto* third = dynamic_cast<SubjectCell*>(scroller->GetCellViewAtDataIndex(2));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->data, "c");
    EXPECT_EQ(third->registered, 1);

    // No list at all counts as an empty one, and the missing callback is not needed without items.
    grid->SetItems(std::nullopt, nullptr);
    EXPECT_EQ(grid->GetNumberOfCells(*scroller), 0);
    // Only the grid component goes and the scroller lives on, so the grid has to take itself off
    // as delegate or leave a dangling pointer.
    GameObject::DestroyImmediate(grid);
    EXPECT_EQ(scroller->delegate(), nullptr);
}

}  // namespace
