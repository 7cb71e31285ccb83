#include "Core/Views/SwitchButton.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"

namespace Palquin::Core::Views {

void SwitchViewState::SetState(bool active) const {
    if (image) image->gameObject()->SetActive(active);
}

void SwitchButton::Awake() {
    _button = GetComponent<Platform::UI::Button>();
    if (_button) switched_ = _button->onClick.AddListener([this] { OnSwitch(); });
    _active = defaultActive;
    Show();
}

void SwitchButton::Show() {
    activeState.SetState(_active);
    deactiveState.SetState(!_active);
}

void SwitchButton::OnSwitch() {
    _active = !_active;
    Show();
    onSwitch.Raise(_active);
}

void SwitchButton::SetActive(bool value) {
    _active = value;
    Show();
}

}  // namespace Palquin::Core::Views
