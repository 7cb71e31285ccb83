#include "Core/Views/BottomNavigations/BottomNavigation.h"

#include <algorithm>
#include <stdexcept>

#include "Core/Views/BottomNavigations/BottomNavigationMotion.h"
#include "Core/Views/BottomNavigations/Buttons/BottomNavigationButton.h"
#include "Core/Views/BottomNavigations/Buttons/BottomNavigationButtonMotion.h"
#include "Platform/UI/CanvasGroup.h"

namespace Palquin::Core::Views::BottomNavigations {

void BottomNavigation::Awake() {
    // Without its buttons (made with no scene data) there is nothing to initialise yet,
    // and `initialized` must keep telling the screen that its first opening is to come.
    if (autoInitialize && !buttons.empty()) Initialize();
}

int BottomNavigation::selectedIndex() const {
    if (!selected_) return -1;
    auto it = std::find(buttons.begin(), buttons.end(), selected_);
    return it == buttons.end() ? -1 : static_cast<int>(it - buttons.begin());
}

void BottomNavigation::Initialize() {
    motion_ = GetComponent<BottomNavigationMotion>();
    if (motion_) motion_->onEnd = [this] { OnEndTransition(); };
    for (BottomNavigationButton* b : buttons) {
        if (!b) continue;
        b->Initialize();
        b->onClick = [this, b] { Select(b, false); };
        selected_ = defaultSelection;
        if (b == defaultSelection) b->OnSelect(true);
        else b->motionOrThrow().PlaySelectMotion(false, true);
    }
    OnSelect(true, true);
}

void BottomNavigation::Select(BottomNavigationButton* button, bool skipTransition) {
    if (!button) throw std::invalid_argument("no button to select");
    if (selected_ && selected_->inTransition) return;  // dropped, not queued
    if (button == selected_) return;
    if (selected_) selected_->OnDeselect(skipTransition);
    selected_ = button;
    button->OnSelect(skipTransition);
    OnSelect(false, skipTransition);
}

void BottomNavigation::SetVisibility(bool value) {
    if (isVisible_ == value) return;
    if (fadeGroup) fadeGroup->blocksRaycasts = false;
    isVisible_ = value;
    if (value && fadeGroup) fadeGroup->alpha = 1;
    if (motion_) motion_->PlayVisibilityMotion();
    else OnEndTransition();
}

void BottomNavigation::OnEndTransition() {
    if (!fadeGroup) return;
    fadeGroup->alpha = isVisible_ ? 1.0f : 0.0f;
    fadeGroup->blocksRaycasts = isVisible_;
}

void BottomNavigation::OnSelect(bool initial, bool transitionSkipped) { onSelect.Raise(initial, transitionSkipped); }

}  // namespace Palquin::Core::Views::BottomNavigations
