#include "Core/Dialogs/PopupMenu.h"

namespace Palquin::Core::Dialogs {

using Platform::Engine::GameObject;
using Platform::UI::Button;

namespace {

// Shown below the container, whatever the menu's own state (it is hidden until opened).
bool ShownUnder(const GameObject* object, const GameObject* container) {
    for (const GameObject* o = object; o && o != container; o = o->parent()) {
        if (!o->activeSelf()) return false;
    }
    return true;
}

}  // namespace

void PopupMenu::OnCreate() {
    DialogBox::OnCreate();
    if (auto* dim = dimButton.Get()) Keep(dim->onClick.AddListener([this] { Close(); }));
    menuItems_.clear();
    if (auto* c = container.Get()) {
        for (Button* b : c->GetComponentsInChildren<Button>(/*includeInactive=*/true)) {
            if (!ShownUnder(b->gameObject(), c)) continue;
            const int index = static_cast<int>(menuItems_.size());
            menuItems_.emplace_back(b);
            Keep(b->onClick.AddListener([this, index] {
                selectedIndex_ = index;
                Close();
            }));
        }
    }
}

DialogBox* PopupMenu::Open() {
    DialogBox::Open();
    selectedIndex_ = -1;
    return this;
}

void PopupMenu::Escape() {
    DialogBox::Escape();
    Close();
}

}  // namespace Palquin::Core::Dialogs
