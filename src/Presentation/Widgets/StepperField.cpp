#include "Presentation/Widgets/StepperField.h"

#include "Core/Views/RapidButton.h"
#include "Core/Views/Stepper.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::Widgets {

using namespace Theme;
using Platform::Engine::GameObject;

Core::Views::Stepper* MakeStepperField(GameObject* parent, int minValue, int maxValue, int step, int defaultValue) {
    auto* box = GameObject::Create("Stepper", parent);
    Stretch(*box);
    auto makeButton = [box](const char* name, const char* caption, float x) {
        auto* o = MakePanel(name, box, Palette::secondary, Radius::pill);
        auto& b = o->rectTransform();
        b.anchorMin = b.anchorMax = {x, 0.5f};
        b.sizeDelta = {Size::icon, Size::icon};
        auto* button = o->AddComponent<Core::Views::RapidButton>();
        button->SetTargetGraphic(o->GetComponent<Platform::UI::Image>());
        MakeLabel("Label", o, caption, FontSize::title, Palette::onSecondary, Platform::UI::TextAlignment::Center);
        return button;
    };
    Core::Views::Stepper::Settings s;
    s.increaseButton = makeButton("Increase", "+", 0.85f);
    s.decreaseButton = makeButton("Decrease", "-", 0.15f);
    s.valueText = MakeLabel("Value", box, "", FontSize::title, Palette::text, Platform::UI::TextAlignment::Center);
    s.constraintMinValue = s.constraintMaxValue = true;
    s.minValue = minValue;
    s.maxValue = maxValue;
    s.stepValue = step;
    s.defaultValue = defaultValue;
    return box->AddComponent<Core::Views::Stepper>(s);
}

}  // namespace Palquin::Presentation::Widgets
