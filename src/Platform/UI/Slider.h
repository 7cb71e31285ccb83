#pragma once

// A value between `minValue` and `maxValue` (0..1 unless set) picked along the
// slider's rectangle; a press or a drag moves it to the pointer.
//
//   moved_ = slider->onValueChanged.AddListener([](float v) { volume = v; });
//   slider->SetValue(1);                   // raises when the value changed
//
// `fillRect` and `handleRect` are moved by the value, as a renderer shows them.
// Main thread only.

#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Event.h"
#include "Platform/UI/Selectable.h"

namespace Palquin::Platform::UI {

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Engine::Event<float> onValueChanged;
    // Raised by the primary pointer going down on and coming up from the slider.
    Engine::Event<> onPointerDown;
    Engine::Event<> onPointerUp;
    Direction direction = Direction::LeftToRight;
    Engine::Weak<Engine::GameObject> fillRect;
    Engine::Weak<Engine::GameObject> handleRect;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool on);

    float value() const { return value_; }
    // Clamped (and rounded when whole numbers); raises onValueChanged on a change.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float v);

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.Use(); }

protected:
    void OnDestroy() override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void MoveTo(Vector2 screenPoint);
    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
};

}  // namespace Palquin::Platform::UI
