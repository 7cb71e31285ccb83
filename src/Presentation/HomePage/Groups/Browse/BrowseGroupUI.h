#pragma once

// The groups tab's page for a player who looks for a group: the group search
// panel, which lists random groups on every initial open and searches by name;
// a result opens its profile over this page, where the player joins.
//
//   browse->Open(descriptionPage);   // the search panel is reset and refilled
//
// Main thread only.

#include "Core/Page/Page.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"

namespace Palquin::Platform::UI {
class Button;
}

namespace Palquin::Presentation::HomePage::Groups::Browse {

namespace Search {
class SearchGroupUI;
}
namespace Editor {
class GroupEditorUI;
}

class BrowseGroupUI : public Core::Page::Page {
public:
    Platform::Engine::Weak<Search::SearchGroupUI> searchGroupUI;
    // Opens the editor to found a group.
    Platform::Engine::Weak<Platform::UI::Button> createGroupButton;
    Editor::GroupEditorUI* groupEditorUI = nullptr;

    void OnOpen(bool initial) override;
    void Show();
    void Hide();

    static BrowseGroupUI* Build(Platform::Engine::GameObject* parent);

protected:
    void Start() override;
    void OnClose() override;

private:
    Platform::Engine::Subscription profile_, create_;
};

}  // namespace Palquin::Presentation::HomePage::Groups::Browse
