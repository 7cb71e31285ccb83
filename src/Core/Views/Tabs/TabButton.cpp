#include "Core/Views/Tabs/TabButton.h"

#include "Core/Views/Tabs/TabButtonMotion.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"

namespace Palquin::Core::Views::Tabs {

namespace {
void Show(Platform::UI::Image* image, bool shown) {
    if (image) image->gameObject()->SetActive(shown);
}
}  // namespace

void TabButton::Initialize() {
    if (button) {
        if (boundButton_.Get() != button) tapListeners_.clear();
        boundButton_ = button;
        tapListeners_.push_back(button->onClick.AddListener([this] { OnClick(); }));
    }
    motion = GetComponent<TabButtonMotion>();
    if (motion) motion->onEnd = [this] { OnEndTransition(); };
}

void TabButton::OnSelect(bool skipTransition) {
    selected = true;
    if (inTransition) return;
    if (motion) {
        inTransition = true;
        motion->PlaySelectMotion(true, skipTransition);
        return;
    }
    Show(normalImage, false);
    Show(pressedImage, true);
}

void TabButton::OnDeselect(bool skipTransition) {
    selected = false;
    if (motion) {
        motion->PlaySelectMotion(false, skipTransition);
        return;
    }
    Show(normalImage, true);
    Show(pressedImage, false);
}

void TabButton::OnClick() {
    if (onClick) onClick();
}

void TabButton::OnEndTransition() { inTransition = false; }

void TabButton::OnEnable() {
    // Coming back into view shows the current state at once.
    if (motion) motion->PlaySelectMotion(selected, true);
}

}  // namespace Palquin::Core::Views::Tabs
