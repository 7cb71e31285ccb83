#include "Platform/UI/ListWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Palquin::Platform::UI::ListWindow;

namespace {
ListWindow Uniform(int count, float size, float spacing = 0, float padStart = 0, float padEnd = 0) {
    ListWindow w;
    w.Build(count, [size](int) { return size; }, spacing, padStart, padEnd);
    return w;
}
}  // namespace

TEST(ListWindow, ContentSizeCountsPaddingAndSpacingBetweenCells) {
    auto w = Uniform(3, 100, 10, 5, 7);
    EXPECT_FLOAT_EQ(w.ContentSize(), 5 + 300 + 20 + 7);
    EXPECT_FLOAT_EQ(w.CellStart(0), 5);
    EXPECT_FLOAT_EQ(w.CellStart(2), 5 + 220);
    EXPECT_FLOAT_EQ(w.ScrollSize(100), w.ContentSize() - 100);
    EXPECT_FLOAT_EQ(w.ScrollSize(1000), 0);
    EXPECT_FLOAT_EQ(Uniform(0, 100, 10, 5, 7).ContentSize(), 12);
}

TEST(ListWindow, VisibleRangeFollowsPositionAndViewport) {
    auto w = Uniform(10000, 100);
    struct Case {
        float position;
        float viewport;
        int first;
        int last;
    };
    const Case cases[] = {
        {0, 1000, 0, 9},      // cell 10 only touches the bottom edge
        {50, 1000, 0, 10},    // half of cell 0 and half of cell 10
        {100, 1000, 1, 10},   // cell 0 only touches the top edge
        {999000, 1000, 9990, 9999},
        {-50, 1000, 0, 9},    // pulled past the top while dragging
        {0, 0, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        auto r = w.VisibleRange(c.position, c.viewport);
        EXPECT_EQ(r.first, c.first);
        EXPECT_EQ(r.last, c.last);
    }
}

TEST(ListWindow, VariableSizesAndSpacingGaps) {
    ListWindow w;
    float sizes[] = {50, 200, 30, 400};
    w.Build(4, [&](int i) { return sizes[i]; }, 10, 0, 0);
    // Starts: 0, 60, 270, 310.
    auto r = w.VisibleRange(55, 10);  // inside the gap before cell 1, reaching into it
    EXPECT_EQ(r.first, 1);
    EXPECT_EQ(r.last, 1);
    r = w.VisibleRange(261, 8);  // entirely inside the gap after cell 1
    EXPECT_TRUE(r.empty());
    EXPECT_EQ(w.CellAtOffset(265), 1);
    EXPECT_EQ(w.CellAtOffset(-5), 0);
    EXPECT_EQ(w.CellAtOffset(1e9f), 3);
}

TEST(ListWindow, BadSizesFromTheDelegateCountAsZero) {
    ListWindow w;
    w.Build(3, [](int i) { return i == 1 ? -50.0f : (i == 2 ? std::numeric_limits<float>::quiet_NaN() : 10.0f); }, 0,
            0, 0);
    EXPECT_FLOAT_EQ(w.ContentSize(), 10);
    EXPECT_TRUE(std::isfinite(w.CellStart(2)));
}

TEST(ListWindow, JumpPositionPlacesACellPointAtAViewportPoint) {
    auto w = Uniform(100, 100, 10);  // starts every 110, content 10990
    struct Case {
        const char* name;
        int index;
        float listOffset;
        float cellOffset;
        bool useSpacing;
        float expected;
    };
    const Case cases[] = {
        {"cell top at view top", 20, 0, 0, false, 2200},
        {"cell bottom at view bottom", 20, 1, 1, false, 2200 + 100 - 500},
        {"spacing after the cell included", 20, 1, 1, true, 2200 + 110 - 500},
        {"cell centred", 20, 0.5f, 0.5f, false, 2200 + 50 - 250},
        {"clamped at the start", 1, 1, 0, false, 0},
        {"clamped at the end", 99, 0, 0, false, 10990 - 500},
        {"index past the end goes to the last", 500, 0, 0, false, 10990 - 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(w.JumpPosition(c.index, c.listOffset, c.cellOffset, c.useSpacing, 500), c.expected);
    }
}
