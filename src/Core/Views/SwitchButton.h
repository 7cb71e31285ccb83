#pragma once

// An on/off switch: each tap flips it and raises onSwitch(active); setting
// `active` from code shows the state without raising anything.
//
//   auto* volunteer = o->AddComponent<SwitchButton>(onState, offState, /*defaultActive=*/true);
//
// Main thread only.

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Event.h"

namespace Palquin::Platform::UI {
class Button;
class Image;
class Text;
}  // namespace Palquin::Platform::UI

namespace Palquin::Core::Views {

struct SwitchViewState {
    Platform::UI::Image* image = nullptr;
    Platform::UI::Text* text = nullptr;  // part of the record; no operation touches it

    // The image is shown exactly while `active`.
    void SetState(bool active) const;
    void StoreActiveValues() {}
};

class SwitchButton : public Platform::Engine::Component {
public:
    SwitchButton() = default;
    SwitchButton(SwitchViewState activeState, SwitchViewState deactiveState, bool defaultActive)
        : activeState(activeState), deactiveState(deactiveState), defaultActive(defaultActive) {}

    SwitchViewState activeState;
    SwitchViewState deactiveState;
    bool defaultActive = false;
    Platform::Engine::Event<bool> onSwitch;

    bool active() const { return _active; }
    void SetActive(bool value);
    // The tap.
    void OnSwitch();

protected:
    void Awake() override;

private:
    void Show();

    bool _active = false;
    Platform::UI::Button* _button = nullptr;  // on the same object
    Platform::Engine::Subscription switched_;
};

}  // namespace Palquin::Core::Views
