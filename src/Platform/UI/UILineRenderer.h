#pragma once

// A line drawn through 2-D points in the element's own space (charts, the
// path of a mini-game).
//
//   line->SetPoints({{0, 0}, {50, 80}, {100, 20}});
//   line->lineThickness = 4;
//
// Touches stop on the line only within half its thickness of a segment.
// Main thread only.

#include <vector>

#include "Platform/UI/Graphic.h"

namespace Palquin::Platform::UI {

class UILineRenderer : public Graphic {
public:
    float lineThickness = 2;
    bool relativeSize = false;  // points are fractions of the rectangle

    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> points) { points_ = std::move(points); }
    // The points in the element's own space (relative ones scaled to the rectangle).
    std::vector<Vector2> ResolvedPoints() const;
    float length() const;
    bool Raycast(Vector2 screenPoint) const override;

private:
    std::vector<Vector2> points_;
};

}  // namespace Palquin::Platform::UI
