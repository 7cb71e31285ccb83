#include "Core/Views/Stepper.h"

#include <string>

#include "Core/Views/RapidButton.h"
#include "Platform/UI/Text.h"

namespace Palquin::Core::Views {

Stepper::Stepper() : speedCurve(RapidButton::DefaultSpeedCurve()) {}

Stepper::Stepper(const Settings& s)
    : constraintMaxValue(s.constraintMaxValue),
      constraintMinValue(s.constraintMinValue),
      decreaseButton(s.decreaseButton),
      defaultValue(s.defaultValue),
      increaseButton(s.increaseButton),
      maxValue(s.maxValue),
      minValue(s.minValue),
      speedCurve(RapidButton::DefaultSpeedCurve()),
      stepValue(s.stepValue),
      valueText(s.valueText) {}

void Stepper::Awake() { SetIntValue(defaultValue); }

void Stepper::Start() {
    if (decreaseButton) {
        decreaseButton->speedCurve = speedCurve;
        decreaseClicked_ = decreaseButton->onRapidClick.AddListener([this] { DecreaseValue(); });
    }
    if (increaseButton) {
        increaseButton->speedCurve = speedCurve;
        increaseClicked_ = increaseButton->onRapidClick.AddListener([this] { IncreaseValue(); });
    }
}

void Stepper::OnDestroy() {
    onValueChange.RemoveAllListeners();
}

bool Stepper::SetValue(int value) {
    if (constraintMaxValue && value > maxValue) value = maxValue;
    if (constraintMinValue && value < minValue) value = minValue;
    const bool changed = value != _intValue;
    if (changed) _intValue = value;
    if (valueText) valueText->SetText(std::to_string(_intValue));
    return changed;
}

void Stepper::SetIntValue(int value) {
    if (SetValue(value)) onValueChange.Invoke();
}

bool Stepper::SetValueSilently(int value) { return SetValue(value); }

void Stepper::IncreaseValue() { SetIntValue(_intValue + stepValue); }
void Stepper::DecreaseValue() { SetIntValue(_intValue - stepValue); }

}  // namespace Palquin::Core::Views
