#pragma once

// Layout groups place their active children in a row, a column or a grid,
// inside `padding`, with `spacing` between them; size fitters give an object
// the size its content asks for; the aspect-ratio fitter keeps a proportion.
//
//   auto* grid = content->AddComponent<GridLayoutGroup>();
//   grid->cellSize = {131, 131};
//   grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
//   grid->constraintCount = 3;
//
// See Layout.h for when layout runs. Main thread only.

#include "Platform/UI/Geometry.h"
#include "Platform/UI/Layout.h"

namespace Palquin::Platform::UI {

struct RectOffset {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class LayoutGroup : public Engine::Component, public ILayoutElement {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // The children that take part, in sibling order.
    std::vector<Engine::GameObject*> rectChildren() const;
    // Places the children along one axis (0 horizontal, 1 vertical).
    virtual void SetLayoutAlongAxis(int axis) = 0;

    float minWidth() const override { return Total(0, Size::Min); }
    float preferredWidth() const override { return Total(0, Size::Preferred); }
    float flexibleWidth() const override { return Total(0, Size::Flexible); }
    float minHeight() const override { return Total(1, Size::Min); }
    float preferredHeight() const override { return Total(1, Size::Preferred); }
    float flexibleHeight() const override { return Total(1, Size::Flexible); }
    int layoutPriority() const override { return 0; }

protected:
    enum class Size { Min, Preferred, Flexible };
    virtual float Total(int axis, Size which) const = 0;
    // Puts a child's rectangle at `pos` (from the group's top-left corner,
    // y growing downwards) with `size` along the axis.
    void SetChildAlongAxis(Engine::GameObject& child, int axis, float pos, float size) const;
    void SetChildPositionAlongAxis(Engine::GameObject& child, int axis, float pos) const;
    float AlignmentOnAxis(int axis) const;
    void LateUpdate() override;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool reverseArrangement = false;

    void SetLayoutAlongAxis(int axis) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    float Total(int axis, Size which) const override;

private:
    void ChildSizes(const Engine::GameObject& child, int axis, float& min, float& preferred, float& flexible) const;
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    int columnCount() const;
    int rowCount() const;
    void SetLayoutAlongAxis(int axis) override;

protected:
    float Total(int axis, Size which) const override;
};

class ContentSizeFitter : public Engine::Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutAlongAxis(int axis);

protected:
    void LateUpdate() override;
};

class AspectRatioFitter : public Engine::Component {
public:
    enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };
    AspectMode aspectMode = AspectMode::None;
    float aspectRatio = 1;  // width / height

    void Apply();

protected:
    void LateUpdate() override;
};

}  // namespace Palquin::Platform::UI
