#pragma once

// Where the cells of a virtualised list lie along its scroll axis, and which
// of them a viewport at a scroll position shows.
//
//   ListWindow w;
//   w.Build(10000, [](int) { return 100.0f; }, /*spacing*/ 0, /*padStart*/ 0, /*padEnd*/ 0);
//   auto range = w.VisibleRange(/*position*/ 250, /*viewport*/ 1000);  // cells 2..12
//
// Positions grow from the start of the list (its top, or its left) towards its
// end; position 0 shows the first cell. Offsets are kept as prefix sums, so a
// lookup is a binary search and scrolling costs O(log n) however long the list.
// Pure value type; any thread.

#include <functional>
#include <vector>

namespace Palquin::Platform::UI {

class ListWindow {
public:
    struct Range {
        int first = -1;  // inclusive; -1 when nothing is shown
        int last = -1;   // inclusive
        bool empty() const { return first < 0; }
        int count() const { return empty() ? 0 : last - first + 1; }
    };

    // Negative or non-finite sizes count as 0 so a bad delegate cannot turn
    // the offsets backwards.
    void Build(int count, const std::function<float(int)>& cellSize, float spacing, float paddingStart,
               float paddingEnd);

    int count() const { return static_cast<int>(sizes_.size()); }
    float spacing() const { return spacing_; }
    float paddingStart() const { return paddingStart_; }
    float paddingEnd() const { return paddingEnd_; }
    // From the content's start edge to the cell's start edge.
    float CellStart(int index) const { return starts_[static_cast<std::size_t>(index)]; }
    float CellSize(int index) const { return sizes_[static_cast<std::size_t>(index)]; }
    float ContentSize() const { return contentSize_; }
    // How far the list can scroll in a viewport of this size (0 when it fits).
    float ScrollSize(float viewportSize) const;
    float ClampPosition(float position, float viewportSize) const;

    // Cells overlapping [position, position + viewportSize); a cell that only
    // touches an edge is not shown.
    Range VisibleRange(float position, float viewportSize) const;

    // The cell under an offset from the content's start; the nearest cell when
    // the offset falls in padding or spacing, -1 for an empty list.
    int CellAtOffset(float offset) const;

    // The scroll position that puts the point `cellOffset` (0 = start edge,
    // 1 = end edge of the cell, counting the spacing after it when
    // `useSpacing`) at `listOffset` of the viewport (0 = its start, 1 = its end),
    // clamped to the scrollable range.
    float JumpPosition(int index, float listOffset, float cellOffset, bool useSpacing, float viewportSize) const;

private:
    std::vector<float> sizes_;
    std::vector<float> starts_;
    float spacing_ = 0;
    float paddingStart_ = 0;
    float paddingEnd_ = 0;
    float contentSize_ = 0;
};

}  // namespace Palquin::Platform::UI
