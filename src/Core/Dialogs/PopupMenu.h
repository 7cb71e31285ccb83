#pragma once

// A dialog used as a context menu, placed in its owner's screen (not made by the
// manager). The items are the buttons shown under `container` when the menu is
// created; a click on item i sets `selectedIndex` to i and closes the menu; the
// dim background and the back key close it with -1.
//
//   menu->AddCloseHandler([this](DialogBox* d) { if (static_cast<PopupMenu*>(d)->selectedIndex() == 0) Block(); });
//   menu->Open();
//
// Main thread only.

#include <vector>

#include "Core/Dialogs/DialogBox.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"

namespace Palquin::Core::Dialogs {

class PopupMenu : public DialogBox {
public:
    Platform::Engine::Weak<Platform::Engine::GameObject> container;
    Platform::Engine::Weak<Platform::UI::Button> dimButton;

    DialogBox* Open() override;
    void Escape() override;

    const std::vector<Platform::Engine::Weak<Platform::UI::Button>>& menuItems() const { return menuItems_; }
    int selectedIndex() const { return selectedIndex_; }

protected:
    void OnCreate() override;

private:
    std::vector<Platform::Engine::Weak<Platform::UI::Button>> menuItems_;
    int selectedIndex_ = -1;
};

}  // namespace Palquin::Core::Dialogs
