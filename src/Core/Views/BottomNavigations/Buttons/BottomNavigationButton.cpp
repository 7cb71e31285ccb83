#include "Core/Views/BottomNavigations/Buttons/BottomNavigationButton.h"

#include <stdexcept>

#include "Core/Views/BottomNavigations/Buttons/BottomNavigationButtonMotion.h"
#include "Platform/UI/Button.h"

namespace Palquin::Core::Views::BottomNavigations::Buttons {

void BottomNavigationButton::Awake() {
    defaultLayoutRectX = rectTransform().sizeDelta.x;
    defaultLayoutRectY = rectTransform().sizeDelta.y;
}

void BottomNavigationButton::Initialize() {
    _button = GetComponent<Platform::UI::Button>();
    if (_button) {
        if (boundButton_.Get() != _button) tapListeners_.clear();
        boundButton_ = _button;
        tapListeners_.push_back(_button->onClick.AddListener([this] { OnClick(); }));
    }
    motion = GetComponent<BottomNavigationButtonMotion>();
    if (motion) motion->onEnd = [this] { OnEndTransition(); };
}

BottomNavigationButtonMotion& BottomNavigationButton::motionOrThrow() const {
    if (!motion) throw std::logic_error("bottom navigation button " + gameObject()->path() + " has no motion");
    return *motion;
}

void BottomNavigationButton::OnSelect(bool skipTransition) {
    if (inTransition) return;
    auto& m = motionOrThrow();
    inTransition = true;
    m.PlaySelectMotion(true, skipTransition);
}

void BottomNavigationButton::OnDeselect(bool skipTransition) { motionOrThrow().PlaySelectMotion(false, skipTransition); }

void BottomNavigationButton::OnClick() {
    if (onClick) onClick();
}

void BottomNavigationButton::OnEndTransition() { inTransition = false; }

}  // namespace Palquin::Core::Views::BottomNavigations::Buttons
