#include "Core/Views/Tabs/TabContainer.h"

#include <algorithm>
#include <stdexcept>

#include "Core/Views/Tabs/TabButton.h"

namespace Palquin::Core::Views::Tabs {

void TabContainer::Awake() {
    // Without its buttons (made with no scene data) there is nothing to initialise yet,
    // and `initialized` must keep telling the screen that its first opening is to come.
    if (autoInitialize && !buttons.empty()) Initialize();
}

int TabContainer::selectedIndex() const {
    if (!selected_) return -1;
    auto it = std::find(buttons.begin(), buttons.end(), selected_);
    return it == buttons.end() ? -1 : static_cast<int>(it - buttons.begin());
}

void TabContainer::Initialize() {
    for (TabButton* b : buttons) {
        if (!b) continue;
        b->Initialize();
        b->onClick = [this, b] { Select(b, false); };
        selected_ = defaultSelection;
        if (b == defaultSelection) b->OnSelect(true);
        else b->OnDeselect(true);
    }
    OnSelect(true, true);
    initialized_ = true;
}

void TabContainer::Select(int index, bool skipTransition) {
    if (index < 0 || static_cast<std::size_t>(index) >= buttons.size())
        throw std::out_of_range("tab index out of range");
    Select(buttons[static_cast<std::size_t>(index)], skipTransition);
}

void TabContainer::Select(TabButton* button, bool skipTransition) {
    if (!button) throw std::invalid_argument("no tab to select");
    if (selected_ && selected_->inTransition) return;  // a tap during the selection animation is dropped
    if (button == selected_) return;
    if (selected_) selected_->OnDeselect(skipTransition);
    selected_ = button;
    button->OnSelect(skipTransition);
    OnSelect(false, skipTransition);
}

void TabContainer::OnSelect(bool initial, bool transitionSkipped) { onSelect.Raise(initial, transitionSkipped); }

}  // namespace Palquin::Core::Views::Tabs
