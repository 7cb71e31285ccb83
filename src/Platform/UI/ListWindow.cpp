#include "Platform/UI/ListWindow.h"

#include <algorithm>
#include <cmath>

namespace Palquin::Platform::UI {

namespace {
float Sane(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }
}  // namespace

void ListWindow::Build(int count, const std::function<float(int)>& cellSize, float spacing, float paddingStart,
                       float paddingEnd) {
    count = std::max(0, count);
    spacing_ = Sane(spacing);
    paddingStart_ = Sane(paddingStart);
    paddingEnd_ = Sane(paddingEnd);
    sizes_.resize(static_cast<std::size_t>(count));
    starts_.resize(static_cast<std::size_t>(count));
    // Sums in double: 10,000 rows of fractional heights drift in float.
    double at = paddingStart_;
    for (int i = 0; i < count; ++i) {
        float size = Sane(cellSize(i));
        sizes_[static_cast<std::size_t>(i)] = size;
        starts_[static_cast<std::size_t>(i)] = static_cast<float>(at);
        at += size;
        if (i + 1 < count) at += spacing_;
    }
    at += paddingEnd_;
    contentSize_ = static_cast<float>(at);
}

float ListWindow::ScrollSize(float viewportSize) const { return std::max(0.0f, contentSize_ - std::max(0.0f, viewportSize)); }

float ListWindow::ClampPosition(float position, float viewportSize) const {
    if (!std::isfinite(position)) return 0.0f;
    return std::clamp(position, 0.0f, ScrollSize(viewportSize));
}

ListWindow::Range ListWindow::VisibleRange(float position, float viewportSize) const {
    Range r;
    if (sizes_.empty() || !(viewportSize > 0.0f)) return r;
    float end = position + viewportSize;
    // First cell whose end edge lies past the viewport's start.
    auto it = std::upper_bound(starts_.begin(), starts_.end(), position);
    int i = static_cast<int>(it - starts_.begin()) - 1;
    if (i < 0) i = 0;
    while (i < count() && CellStart(i) + CellSize(i) <= position) ++i;
    if (i >= count() || CellStart(i) >= end) return r;
    // Last cell whose start edge lies before the viewport's end.
    auto jt = std::lower_bound(starts_.begin(), starts_.end(), end);
    int j = static_cast<int>(jt - starts_.begin()) - 1;
    if (j < i) return r;
    // Zero-sized cells exactly at the start edge are not shown.
    while (j >= i && CellSize(j) == 0.0f && CellStart(j) <= position) --j;
    if (j < i) return r;
    r.first = i;
    r.last = j;
    return r;
}

int ListWindow::CellAtOffset(float offset) const {
    if (sizes_.empty()) return -1;
    auto it = std::upper_bound(starts_.begin(), starts_.end(), offset);
    int i = static_cast<int>(it - starts_.begin()) - 1;
    return std::clamp(i, 0, count() - 1);
}

float ListWindow::JumpPosition(int index, float listOffset, float cellOffset, bool useSpacing, float viewportSize) const {
    if (sizes_.empty()) return 0.0f;
    index = std::clamp(index, 0, count() - 1);
    float span = CellSize(index) + (useSpacing && index + 1 < count() ? spacing_ : 0.0f);
    float point = CellStart(index) + cellOffset * span;
    return ClampPosition(point - listOffset * std::max(0.0f, viewportSize), viewportSize);
}

}  // namespace Palquin::Platform::UI
