#include "Platform/UI/Scroller.h"

#include "Platform/UI/RectGeometry.h"

#include "support/UiFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <utility>
#include <string>
#include <vector>

using namespace Palquin::Platform::UI;
using Palquin::Platform::Engine::GameObject;
using Palquin::Testing::UiFixture;
namespace Build = Palquin::Testing::UiBuild;

namespace {

// A row that shows its data index, and counts its redraws.
class RowView : public ScrollerCellView {
public:
    Text* label = nullptr;
    int refreshes = 0;
    void RefreshCellView() override { ++refreshes; }
};

class Rows : public IScrollerDelegate {
public:
    int count = 10000;
    std::function<float(int)> size = [](int) { return 100.0f; };
    Template row{"Row", [](GameObject* parent) {
                     auto* o = GameObject::Create("Row", parent);
                     auto* view = o->AddComponent<RowView>();
                     view->label = Build::AddText(o, "Label", "");
                     return o;
                 }};
    Template header{"Header", [](GameObject* parent) {
                        auto* o = GameObject::Create("Header", parent);
                        o->AddComponent<RowView>();
                        return o;
                    }};
    int headerEvery = 0;  // every n-th row is a header when set
    int served = 0;

    int GetNumberOfCells(Scroller&) override { return count; }
    float GetCellViewSize(Scroller&, int i) override { return size(i); }
    ScrollerCellView* GetCellView(Scroller& s, int dataIndex, int) override {
        ++served;
        bool isHeader = headerEvery > 0 && dataIndex % headerEvery == 0;
        auto* cell = static_cast<RowView*>(s.GetCellView(isHeader ? header : row));
        if (cell->label) cell->label->SetText("row " + std::to_string(dataIndex));
        return cell;
    }
};

}  // namespace

class ScrollerTest : public UiFixture {
protected:
    Rows rows;
    Scroller* list = nullptr;

    void SetUp() override {
        auto* o = Build::Object(canvas, "List", {0, 0}, {600, 1000});
        o->AddComponent<Image>();
        list = o->AddComponent<Scroller>();
        list->SetDelegate(&rows);
    }

    // Every shown cell sits where its row lies and shows that row.
    void ExpectCellsMatchRows() {
        for (auto* c : list->activeCellViews()) {
            SCOPED_TRACE(c->dataIndex);
            EXPECT_TRUE(c->gameObject()->activeInHierarchy());
            EXPECT_FLOAT_EQ(-c->rectTransform().anchoredPosition.y, list->GetScrollPositionForDataIndex(c->dataIndex));
            if (auto* label = static_cast<RowView*>(c)->label) {
                EXPECT_EQ(label->text(), "row " + std::to_string(c->dataIndex));
            }
        }
    }
};

TEST_F(ScrollerTest, TenThousandRowsMakeOnlyTheVisibleCellsPlusOneSpare) {
    list->ReloadData(0);
    EXPECT_EQ(list->NumberOfCells(), 10000);
    EXPECT_EQ(list->activeCellViews().size(), 11u);  // rows 0..9 shown, row 10 ready
    EXPECT_EQ(list->createdCellViewCount(), 11);
    EXPECT_EQ(list->startDataIndex(), 0);
    EXPECT_EQ(list->endDataIndex(), 10);
    ExpectCellsMatchRows();
}

TEST_F(ScrollerTest, ScrollingRecyclesTheCellsInsteadOfMakingNewOnes) {
    list->ReloadData(0);
    std::set<ScrollerCellView*> first;
    for (auto* c : list->activeCellViews()) first.insert(c);
    for (int screen = 1; screen <= 50; ++screen) {
        list->SetScrollPosition(screen * 1000.0f + 37.0f);  // a little past each screen
        ASSERT_EQ(list->startDataIndex(), screen * 10);
    }
    // Partly scrolled screens show 11 rows and one spare: one more cell, ever.
    EXPECT_LE(list->createdCellViewCount(), 12);
    int reused = 0;
    for (auto* c : list->activeCellViews()) reused += first.count(c) ? 1 : 0;
    EXPECT_GE(reused, 10);
    ExpectCellsMatchRows();
    list->SetScrollPosition(1e9f);
    EXPECT_EQ(list->endDataIndex(), 9999);
    EXPECT_FLOAT_EQ(list->scrollPosition(), list->scrollSize());
    ExpectCellsMatchRows();
}

TEST_F(ScrollerTest, ReloadAtAPositionKeepsDataIndexesRight) {
    list->ReloadData(0.5f);
    float expected = 0.5f * (10000 * 100.0f - 1000);
    EXPECT_FLOAT_EQ(list->scrollPosition(), expected);
    EXPECT_EQ(list->startDataIndex(), static_cast<int>(expected / 100));
    ExpectCellsMatchRows();

    // Fewer rows, some of another kind: the same cells are handed out again.
    rows.count = 300;
    rows.headerEvery = 5;
    int created = list->createdCellViewCount();
    list->ReloadData(1);
    EXPECT_EQ(list->endDataIndex(), 299);
    EXPECT_FLOAT_EQ(list->normalizedScrollPosition(), 1);
    ExpectCellsMatchRows();
    for (auto* c : list->activeCellViews()) {
        EXPECT_EQ(c->cellIdentifier, c->dataIndex % 5 == 0 ? "Header" : "Row");
    }
    EXPECT_LE(list->createdCellViewCount(), created + 3) << "only the headers are new";
}

TEST_F(ScrollerTest, RecycledCellsAreHiddenAndTheViewIsRedrawnInPlace) {
    list->ReloadData(0);
    list->SetScrollPosition(5000);
    int inactive = 0;
    auto* container = list->container();
    for (std::size_t i = 0; i < container->childCount(); ++i) inactive += container->GetChild(i)->activeSelf() ? 0 : 1;
    EXPECT_EQ(static_cast<std::size_t>(inactive) + list->activeCellViews().size(), container->childCount());
    int served = rows.served;
    list->RefreshActiveCellViews();
    EXPECT_EQ(rows.served, served) << "a refresh redraws without asking for cells";
    for (auto* c : list->activeCellViews()) EXPECT_EQ(static_cast<RowView*>(c)->refreshes, 1);
    EXPECT_NE(list->GetCellViewAtDataIndex(52), nullptr);
    EXPECT_EQ(list->GetCellViewAtDataIndex(10), nullptr);
}

TEST_F(ScrollerTest, PaddingSpacingAndVariableSizes) {
    rows.count = 50;
    rows.size = [](int i) { return i % 2 == 0 ? 100.0f : 40.0f; };
    list->spacing = 10;
    list->padding.top = 30;
    list->padding.bottom = 20;
    list->ReloadData(0);
    EXPECT_FLOAT_EQ(list->contentSize(), 30 + 25 * 100 + 25 * 40 + 49 * 10 + 20);
    EXPECT_FLOAT_EQ(list->GetScrollPositionForDataIndex(0), 30);
    EXPECT_FLOAT_EQ(list->GetScrollPositionForDataIndex(3), 30 + 100 + 40 + 100 + 30);
    EXPECT_FLOAT_EQ(RectGeometry::GetSize(list->GetCellViewAtDataIndex(1)->rectTransform()).y, 40);
    ExpectCellsMatchRows();
}

TEST_F(ScrollerTest, JumpPlacesARowByOffsetsImmediatelyOrTweened) {
    list->ReloadData(0);
    bool arrived = false;
    // The row's end at the view's end, as a list appending a page does.
    list->JumpToDataIndex(500, 1, 1, false, std::nullopt, 0, [&] { arrived = true; });
    EXPECT_TRUE(arrived);
    EXPECT_FLOAT_EQ(list->scrollPosition(), 501 * 100.0f - 1000);
    EXPECT_EQ(list->endDataIndex(), 501);  // row 500 is the last shown, 501 the spare

    arrived = false;
    list->JumpToDataIndex(9999, 1, 1, true, Palquin::Platform::Animation::Easing(Palquin::Platform::Animation::Ease::OutQuad), 1.0f,
                          [&] { arrived = true; });
    EXPECT_TRUE(list->isTweening());
    RunFor(0.5);
    EXPECT_FALSE(arrived);
    float midway = list->scrollPosition();
    EXPECT_GT(midway, 50100 - 1000);
    EXPECT_LT(midway, list->scrollSize());
    RunFor(0.6);
    EXPECT_TRUE(arrived);
    EXPECT_FLOAT_EQ(list->scrollPosition(), list->scrollSize());
    ExpectCellsMatchRows();
}

TEST_F(ScrollerTest, ScrolledEventReportsEveryMove) {
    list->ReloadData(0);
    std::vector<float> positions;
    auto s = list->scrollerScrolled.Subscribe([&](Scroller*, float, float position) { positions.push_back(position); });
    list->SetScrollPosition(250);
    list->SetScrollPosition(-40);
    EXPECT_EQ(positions, (std::vector<float>{250, 0}));
    // A drag on the list moves it through its scroll rect.
    ASSERT_TRUE(ui.Drag(*list->gameObject(), {0, 300}, 3));
    RunFrame();
    ASSERT_FALSE(positions.empty());
    EXPECT_GT(positions.back(), 200);
    ExpectCellsMatchRows();
}

TEST_F(ScrollerTest, ScrolledEventCarriesTheNormalisedPositionWhichIsOneAtTheEnd) {
    rows.count = 30;  // 3000 of rows in a 1000 view: 2000 to scroll
    std::vector<float> normalized;
    auto s = list->scrollerScrolled.Subscribe([&](Scroller* sender, float value, float) {
        EXPECT_EQ(sender, list);
        EXPECT_FLOAT_EQ(value, list->normalizedScrollPosition());
        normalized.push_back(value);
    });
    list->ReloadData(0);
    list->SetScrollPosition(500);
    list->SetScrollPosition(1e6f);
    ASSERT_EQ(normalized.size(), 3u);
    EXPECT_EQ(normalized[0], 0.0f) << "the first row at the top";
    EXPECT_FLOAT_EQ(normalized[1], 0.25f);
    EXPECT_EQ(normalized[2], 1.0f) << "the end reaches exactly 1";

    // Reaching the end by hand, as a player does before a list loads its next page.
    list->SetScrollPosition(0);
    for (int i = 0; i < 8 && list->normalizedScrollPosition() < 1; ++i) {
        ASSERT_TRUE(ui.Drag(*list->gameObject(), {0, 900}, 3));
        RunFor(1.0);
    }
    EXPECT_EQ(normalized.back(), 1.0f);
    EXPECT_FLOAT_EQ(list->scrollPosition(), list->scrollSize());
}

TEST_F(ScrollerTest, TheCellHookHearsEachNewCellOnceAndNotItsRecycling) {
    std::vector<ScrollerCellView*> made;
    auto s = list->cellViewInstantiated.Subscribe([&](Scroller*, ScrollerCellView* cell) {
        EXPECT_EQ(cell->dataIndex, -1) << "heard before the delegate fills it";
        made.push_back(cell);
    });
    list->ReloadData(0);
    EXPECT_EQ(made.size(), 11u);
    for (int screen = 1; screen <= 5; ++screen) list->SetScrollPosition(screen * 1000.0f + 37.0f);
    EXPECT_EQ(static_cast<int>(made.size()), list->createdCellViewCount());
    EXPECT_EQ(std::set<ScrollerCellView*>(made.begin(), made.end()).size(), made.size());
}

TEST_F(ScrollerTest, AnEmptyListOrNoDelegateShowsNothing) {
    rows.count = 0;
    list->ReloadData(0.5f);
    EXPECT_TRUE(list->activeCellViews().empty());
    EXPECT_FLOAT_EQ(list->scrollSize(), 0);
    list->SetDelegate(nullptr);
    list->ReloadData(0);
    EXPECT_EQ(list->NumberOfCells(), 0);
}

TEST_F(ScrollerTest, AResizedListShowsTheRowsThatNowFit) {
    list->ReloadData(0);
    RunFrame();
    list->gameObject()->rectTransform().sizeDelta.y = 500;
    RunFrame();
    EXPECT_EQ(list->endDataIndex(), 5);  // rows 0..4 and the spare
    list->gameObject()->rectTransform().sizeDelta.y = 2000;
    RunFrame();
    EXPECT_EQ(list->endDataIndex(), 20);
    ExpectCellsMatchRows();
}

namespace {
// Fails for one row, or reloads the list from inside the hand-out.
class Trouble : public Rows {
public:
    int failAt = -1;
    Scroller* reloadFrom = nullptr;
    ScrollerCellView* GetCellView(Scroller& s, int dataIndex, int cellIndex) override {
        if (dataIndex == failAt) throw std::runtime_error("bad row");
        if (reloadFrom) {
            auto* list = std::exchange(reloadFrom, nullptr);
            count = 20;
            list->ReloadData(1);
        }
        return Rows::GetCellView(s, dataIndex, cellIndex);
    }
};
}  // namespace

TEST_F(ScrollerTest, AFailingOrReenteringDelegateLeavesTheListConsistent) {
    Trouble trouble;
    list->SetDelegate(&trouble);
    trouble.failAt = 5;
    EXPECT_THROW(list->ReloadData(0), std::runtime_error);
    trouble.failAt = -1;
    list->SetScrollPosition(300);
    EXPECT_EQ(list->startDataIndex(), 3);
    EXPECT_EQ(list->endDataIndex(), 13);
    ExpectCellsMatchRows();

    trouble.reloadFrom = list;
    list->SetScrollPosition(5000);  // the delegate shrinks the list to 20 rows meanwhile
    EXPECT_EQ(list->NumberOfCells(), 20);
    EXPECT_EQ(list->endDataIndex(), 19);
    ExpectCellsMatchRows();
    list->SetDelegate(&rows);
}

TEST_F(ScrollerTest, AReloadBeforeTheListWokeWaitsForIt) {
    // A list built under a hidden parent is asked for its rows before it first wakes.
    auto* hidden = Build::Object(canvas, "Hidden");
    hidden->SetActive(false);
    auto* o = Build::Object(hidden, "Late", {0, 0}, {600, 1000});
    auto* late = o->AddComponent<Scroller>();
    late->SetDelegate(&rows);
    late->ReloadData(0);
    EXPECT_EQ(late->createdCellViewCount(), 0) << "no cell is made without the list's content";
    hidden->SetActive(true);
    ASSERT_EQ(late->activeCellViews().size(), 11u);
    for (auto* c : late->activeCellViews()) EXPECT_EQ(c->gameObject()->parent(), late->container());
}
