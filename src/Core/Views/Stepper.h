#pragma once

// An integer with two press-and-hold buttons, kept within optional bounds (the
// minimum is applied last, so it wins when the bounds cross).
//
//   Stepper::Settings s; s.constraintMinValue = s.constraintMaxValue = true; s.minValue = 1;
//   auto* members = o->AddComponent<Stepper>(s);   // starts at the clamped default
//
// Main thread only.

#include "Platform/Animation/AnimationCurve.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Event.h"

namespace Palquin::Platform::UI {
class Text;
}

namespace Palquin::Core::Views {

class RapidButton;

class Stepper : public Platform::Engine::Component {
public:
    // What a scene sets; read when the stepper is created.
    struct Settings {
        bool constraintMaxValue = false;
        bool constraintMinValue = false;
        RapidButton* decreaseButton = nullptr;
        int defaultValue = 0;
        RapidButton* increaseButton = nullptr;
        int maxValue = 10;
        int minValue = 0;
        int stepValue = 1;
        Platform::UI::Text* valueText = nullptr;
    };

    Stepper();
    explicit Stepper(const Settings& s);

    bool constraintMaxValue = false;
    bool constraintMinValue = false;
    RapidButton* decreaseButton = nullptr;
    int defaultValue = 0;
    RapidButton* increaseButton = nullptr;
    int maxValue = 10;
    int minValue = 0;
    Platform::Engine::Event<> onValueChange;
    Platform::Animation::AnimationCurve speedCurve;
    int stepValue = 1;
    Platform::UI::Text* valueText = nullptr;

    int intValue() const { return _intValue; }
    // Clamps, stores, and raises onValueChange when the value changed.
    void SetIntValue(int value);
    // The same without the callback; true when the value changed.
    bool SetValueSilently(int value);
    void IncreaseValue();
    void DecreaseValue();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool SetValue(int value);

    int _intValue = 0;
    Platform::Engine::Subscription decreaseClicked_;
    Platform::Engine::Subscription increaseClicked_;
};

}  // namespace Palquin::Core::Views
