/*
 * Keeps the switch's state in the slider alone, so there is no second flag to fall out of step. A
 * tap on either button calls set_value with the opposite state; the slider's change event then
 * reaches the handler from Awake, which raises onValueChanged. SetValueSilently goes past that
 * event. Awake needs the button references, so Build calls it after setting them.
 */
#include "Presentation/HomePage/Settings/SliderButton.h"

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Slider.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Settings {

using Platform::Engine::GameObject;
using namespace Presentation::Theme;

Platform::UI::Slider* SliderButton::slider() {
    // The search includes inactive children, so a hidden switch finds its slider too. If the
    // slider is destroyed, the weak handle turns empty and the next call searches again.
    if (!slider_ && button) slider_ = button->gameObject()->GetComponentInChildren<Platform::UI::Slider>(true);
    return slider_.Get();
}

bool SliderButton::value() {
    auto* s = slider();
    // The exact comparison holds because Build limits the slider to whole numbers. A missing
    // slider reads as off.
    return s && s->value() == 1;
}

void SliderButton::set_value(bool on) {
    if (auto* s = slider()) s->SetValue(on ? 1.0f : 0.0f);
}

void SliderButton::SetValueSilently(bool on) {
    if (on == value()) return;
    if (auto* s = slider()) s->SetValueWithoutNotify(on ? 1.0f : 0.0f);
}

void SliderButton::Awake() {
    // A built switch connects once its references are set; a second call changes nothing.
    if (auto* s = slider(); s && !sliderChanged_.IsActive())
        sliderChanged_ = s->onValueChanged.AddListener([this](float) {
            if (onValueChanged.HasSubscribers()) onValueChanged.Raise(value());
        });
    if (button && !trackClicked_.IsActive())
        trackClicked_ = button->onClick.AddListener([this] { set_value(!value()); });
    if (knobButton && !knobClicked_.IsActive())
        knobClicked_ = knobButton->onClick.AddListener([this] { set_value(!value()); });
}

SliderButton* SliderButton::Build(GameObject* object) {
    auto* track = MakePanel("Track", object, Palette::divider, Radius::pill);
    auto* trackButton = track->AddComponent<Platform::UI::Button>();
    trackButton->SetTargetGraphic(track->GetComponent<Platform::UI::Image>());

    // The height is read once, so the object must have its size before Build. At a height of 60
    // the slider area is inset by 30 at each end, and a tiny spacing of 4 would give a knob of 52.
    const float height = object->rectTransform().sizeDelta.y;
    // The fill comes first, so the knob is drawn over it.
    auto* fill = MakePanel("Fill", track, Palette::primary, Radius::pill);
    fill->GetComponent<Platform::UI::Image>()->raycastTarget = false;
    auto* area = GameObject::Create("Slider", track);
    Stretch(*area, height / 2);  // the knob's centre runs between the two rounded ends
    auto* slider = area->AddComponent<Platform::UI::Slider>();
    slider->SetWholeNumbers(true);
    slider->SetInteractable(false);  // the buttons flip it; no dragging half way
    slider->fillRect = fill;

    const float knobSize = height - 2 * Spacing::tiny;
    auto* knob = MakePanel("Knob", area, Palette::surface, knobSize / 2);
    PlaceAt(*knob, {0, 0}, {knobSize, knobSize});
    auto* knobButton = knob->AddComponent<Platform::UI::Button>();
    knobButton->SetTargetGraphic(knob->GetComponent<Platform::UI::Image>());
    slider->handleRect = knob;
    slider->SetValueWithoutNotify(1);  // a change, so the knob and fill are placed
    slider->SetValueWithoutNotify(0);

    auto* view = object->AddComponent<SliderButton>();
    view->button = trackButton;
    view->knobButton = knobButton;
    view->Awake();
    return view;
}

}  // namespace Palquin::Presentation::HomePage::Settings
