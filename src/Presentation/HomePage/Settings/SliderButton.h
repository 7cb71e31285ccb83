#pragma once

// The two-state switch drawn as a slider with a knob: a tap on the track or on the
// knob flips it. `value` is true exactly while the slider stands at 1.
//
//   auto* music = SliderButton::Build(row);
//   music->SetValueSilently(settings.musicVolume() == 1);   // shows the stored state
//   changed_ = music->onValueChanged.AddListener([](bool on) { ... });
//
// onValueChanged is raised with the new value after every change but a silent one.
// Main thread only.

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"

namespace Palquin::Platform::UI {
class Button;
class Slider;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::HomePage::Settings {

class SliderButton : public Platform::Engine::Component {
public:
    Platform::Engine::Weak<Platform::UI::Button> button;      // the track
    Platform::Engine::Weak<Platform::UI::Button> knobButton;  // the knob

    Platform::Engine::Event<bool> onValueChanged;

    bool value();
    // Moves the slider to 1 (true) or 0 (false); raises only when that changed it.
    void set_value(bool on);
    // Sets the switch without raising onValueChanged.
    void SetValueSilently(bool on);

    // The first slider under the track, found on first use and kept.
    Platform::UI::Slider* slider();

    // Adds the switch to `object` with a track, a fill and a knob built below it.
    static SliderButton* Build(Platform::Engine::GameObject* object);

protected:
    void Awake() override;

private:
    Platform::Engine::Weak<Platform::UI::Slider> slider_;
    Platform::Engine::Subscription sliderChanged_;
    Platform::Engine::Subscription trackClicked_;
    Platform::Engine::Subscription knobClicked_;
};

}  // namespace Palquin::Presentation::HomePage::Settings
