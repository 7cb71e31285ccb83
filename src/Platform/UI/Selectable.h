#pragma once

// Base of the widgets a player acts on (buttons, toggles, sliders, fields,
// drop-downs): whether it accepts input, and the tint its target graphic
// shows for its state.
//
//   button->SetInteractable(false);   // greyed out, presses refused
//
// A widget accepts input only while it is interactable, active and enabled,
// and every canvas group above it allows interaction. The primary pointer's
// down, up, enter and exit update the pressed and highlighted states; a
// derived widget overriding a handler calls the base one. Main thread only.

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Object.h"
#include "Platform/UI/EventSystem.h"
#include "Platform/UI/Graphic.h"

namespace Palquin::Platform::UI {

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
};

class Selectable : public Engine::Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    ColorBlock colors;
    // The graphic that shows the state; tinted from `colors`.
    Engine::Weak<Graphic> targetGraphic;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // Interactable, active, enabled and allowed by every canvas group above.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }

    void SetTargetGraphic(Graphic* graphic);
    // Applies the state's tint to the target graphic.
    void RefreshTint();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
};

}  // namespace Palquin::Platform::UI
