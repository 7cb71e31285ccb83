#pragma once

// A scroll view: moves its `content` inside its `viewport` by drags, the wheel
// and code, with inertia after a flick.
//
//   scroll->SetVerticalNormalizedPosition(0);   // the bottom of the content
//   scrolled_ = scroll->onValueChanged.AddListener([](Vector2 p) { ... });
//
// Normalised positions: horizontal 0 shows the left edge of the content and 1
// its right edge; vertical 0 shows the bottom and 1 the top. A content no
// larger than the view reads 0 or 1 by which edge it sits at. Movement is
// clamped to the content unless `movementType` is Unrestricted. Every change
// of the content's position raises `onValueChanged` with the new normalised
// position. Main thread only.

#include "Platform/Engine/Component.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Event.h"
#include "Platform/UI/EventSystem.h"

namespace Palquin::Platform::UI {

class ScrollRect : public Engine::Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Engine::Weak<Engine::GameObject> content;
    // The visible area; the scroll view's own rectangle when unset.
    Engine::Weak<Engine::GameObject> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    bool inertia = true;
    // Fraction of the speed kept after one second.
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.0f;
    // Content units per second.
    Vector2 velocity;
    Engine::Event<Vector2> onValueChanged;

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    void StopMovement() { velocity = {}; }
    bool isDragging() const { return dragging_; }

    // The content's and the view's rectangles in the view's space.
    Rect contentBounds() const;
    Rect viewBounds() const;
    // Moves the content by `delta` in the view's space, clamped as configured.
    void MoveContent(Vector2 delta);

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

protected:
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    const Engine::RectTransform* viewRect() const;
    // Shifts the content by a delta in view space without clamping.
    void Shift(Vector2 delta);
    // The correction that brings the content back inside the view.
    Vector2 ClampOffset(Vector2 delta) const;
    void SetAxis(int axis, float value);
    float GetAxis(int axis) const;
    Vector2 ScreenToView(Vector2 screenDelta) const;
    void NotifyIfMoved();

    bool dragging_ = false;
    Vector2 lastNotified_{-1e30f, -1e30f};
};

}  // namespace Palquin::Platform::UI
