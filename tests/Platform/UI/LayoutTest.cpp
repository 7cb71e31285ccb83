#include "Platform/UI/LayoutGroup.h"

#include "Platform/UI/RectGeometry.h"

#include "support/UiFixture.h"

#include <gtest/gtest.h>

using namespace Palquin::Platform::UI;
using Palquin::Platform::Engine::GameObject;
using Palquin::Testing::UiFixture;
namespace Build = Palquin::Testing::UiBuild;

namespace {
// The top-left corner of a child within its parent, y downwards.
Vector2 TopLeft(const GameObject& child) {
    Rect parent = RectGeometry::GetRect(*child.rectTransform().parent());
    Rect r = RectGeometry::GetRect(child.rectTransform());
    Vector2 p = RectGeometry::GetLocalPosition(child.rectTransform());
    return {p.x + r.xMin() - parent.xMin(), parent.yMax() - (p.y + r.yMax())};
}
}  // namespace

class LayoutTest : public UiFixture {};

TEST_F(LayoutTest, ColumnOfTextsSizedByAFitterFollowsTheWrappedHeights) {
    auto* list = Build::Object(canvas, "Messages", {0, 0}, {200, 10});
    auto* column = list->AddComponent<VerticalLayoutGroup>();
    column->padding = {10, 10, 5, 15};
    column->spacing = 4;
    column->childForceExpandHeight = false;
    list->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto* a = Build::AddText(list, "A", "short");
    auto* b = Build::AddText(list, "B", "a much longer message that wraps");
    a->SetFontSize(20);  // 10 per glyph: 18 glyphs a line at 180 wide
    b->SetFontSize(20);
    RunFrame();  // layout runs in LateUpdate

    EXPECT_FLOAT_EQ(RectGeometry::GetSize(a->rectTransform()).x, 180);
    EXPECT_FLOAT_EQ(RectGeometry::GetSize(a->rectTransform()).y, 24);
    EXPECT_FLOAT_EQ(RectGeometry::GetSize(b->rectTransform()).y, 48);
    EXPECT_EQ(TopLeft(*a->gameObject()), (Vector2{10, 5}));
    EXPECT_EQ(TopLeft(*b->gameObject()), (Vector2{10, 5 + 24 + 4}));
    EXPECT_FLOAT_EQ(RectGeometry::GetSize(list->rectTransform()).y, 5 + 24 + 4 + 48 + 15);

    // A longer text grows the column at the next layout.
    b->SetText(b->text() + " and wraps again here");
    RunFrame();
    EXPECT_FLOAT_EQ(RectGeometry::GetSize(list->rectTransform()).y, 5 + 24 + 4 + 96 + 15);  // four lines now
}

TEST_F(LayoutTest, SwitchedOffLayoutLeavesChildrenWhereTheyAre) {
    auto* row = Build::Object(canvas, "Row", {0, 0}, {300, 100});
    auto* group = row->AddComponent<HorizontalLayoutGroup>();
    group->childControlWidth = false;
    group->childForceExpandWidth = false;
    group->spacing = 10;
    auto* a = Build::Object(row, "A", {0, 0}, {50, 50});
    auto* b = Build::Object(row, "B", {0, 0}, {70, 50});
    RunFrame();
    EXPECT_EQ(TopLeft(*b), (Vector2{60, 0}));

    group->SetEnabled(false);
    a->rectTransform().sizeDelta.x = 200;
    RunFrame();
    EXPECT_EQ(TopLeft(*b), (Vector2{60, 0})) << "no layout while switched off";
    group->SetEnabled(true);
    RunFrame();
    EXPECT_EQ(TopLeft(*b), (Vector2{210, 0}));

    // A child marked to ignore layout keeps its own place.
    auto* free = Build::Object(row, "Free", {33, 44}, {10, 10});
    free->AddComponent<LayoutElement>()->ignoreLayout = true;
    RunFrame();
    EXPECT_EQ(free->rectTransform().anchoredPosition, (Vector2{33, 44}));
}

TEST_F(LayoutTest, GridWithAColumnCountFillsRowsAndReportsItsSize) {
    auto* grid = Build::Object(canvas, "Packs", {0, 0}, {500, 10});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = {131, 131};
    g->spacing = {5, 7};
    g->padding = {3, 3, 2, 2};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 3;
    grid->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    GameObject* cells[7];
    for (int i = 0; i < 7; ++i) cells[i] = Build::Object(grid, "Cell" + std::to_string(i));
    LayoutRebuilder::ForceRebuildLayoutImmediate(grid->rectTransform());
    EXPECT_EQ(g->rowCount(), 3);
    EXPECT_EQ(TopLeft(*cells[4]), (Vector2{3 + 136, 2 + 138}));
    EXPECT_EQ(TopLeft(*cells[6]), (Vector2{3, 2 + 2 * 138}));
    EXPECT_FLOAT_EQ(RectGeometry::GetSize(grid->rectTransform()).y, 2 + 3 * 131 + 2 * 7 + 2);
}

TEST_F(LayoutTest, GridCellsSitInTheFreeSpaceByTheChildAlignment) {
    auto* grid = Build::Object(canvas, "Board", {0, 0}, {500, 400});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 80};
    g->spacing = {10, 20};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 3;
    GameObject* cells[4];
    for (int i = 0; i < 4; ++i) cells[i] = Build::Object(grid, "Cell" + std::to_string(i));
    struct Case {
        TextAnchor alignment;
        Vector2 first;
    } cases[] = {
        {TextAnchor::UpperLeft, {0, 0}},
        // The block is 320 x 180 in 500 x 400.
        {TextAnchor::MiddleCenter, {90, 110}},
        {TextAnchor::LowerRight, {180, 220}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        g->childAlignment = c.alignment;
        LayoutRebuilder::ForceRebuildLayoutImmediate(grid->rectTransform());
        EXPECT_EQ(TopLeft(*cells[0]), c.first);
        EXPECT_EQ(TopLeft(*cells[3]), (Vector2{c.first.x, c.first.y + 100}));
    }
}

TEST_F(LayoutTest, LayoutElementSizesAndFlexibleSpace) {
    auto* bar = Build::Object(canvas, "Bar", {0, 0}, {400, 50});
    auto* group = bar->AddComponent<HorizontalLayoutGroup>();
    group->childForceExpandWidth = false;
    auto* fixed = Build::Object(bar, "Fixed");
    auto* fixedLe = fixed->AddComponent<LayoutElement>();
    fixedLe->minWidthValue = 50;
    fixedLe->preferredWidthValue = 100;
    auto* grow = Build::Object(bar, "Grow");
    grow->AddComponent<LayoutElement>()->flexibleWidthValue = 1;
    RunFrame();
    EXPECT_FLOAT_EQ(RectGeometry::GetSize(fixed->rectTransform()).x, 100);
    EXPECT_FLOAT_EQ(RectGeometry::GetSize(grow->rectTransform()).x, 300);
    // Short of room: between the minimum and the preferred size.
    bar->rectTransform().sizeDelta.x = 75;
    RunFrame();
    EXPECT_FLOAT_EQ(RectGeometry::GetSize(fixed->rectTransform()).x, 75);
}

TEST_F(LayoutTest, AspectRatioFitterKeepsTheProportion) {
    auto* pic = Build::Object(canvas, "Picture", {0, 0}, {300, 10});
    auto* f = pic->AddComponent<AspectRatioFitter>();
    f->aspectMode = AspectRatioFitter::AspectMode::WidthControlsHeight;
    f->aspectRatio = 1.5f;
    RunFrame();
    EXPECT_FLOAT_EQ(RectGeometry::GetSize(pic->rectTransform()).y, 200);
    f->aspectMode = AspectRatioFitter::AspectMode::FitInParent;
    f->aspectRatio = 2;
    RunFrame();
    EXPECT_EQ(RectGeometry::GetSize(pic->rectTransform()), (Vector2{1080, 540}));
}
