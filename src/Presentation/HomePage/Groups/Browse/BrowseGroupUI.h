#pragma once

// The groups tab's page for a player without a group: two tabs, the editor
// that founds a group and the group search panel. Every initial open lands on
// the search tab with a freshly reset panel (random groups listed again); the
// editor is reset each time its tab shows. A result's profile opens over this
// page, hiding the tabs until it closes.
//
//   browse->Open(formPage);
//   joined_ = browse->onJoinedGroup.Subscribe([&] { tab->JoinCurrentGroup(); });   // a group founded here
//
// Main thread only.

#include "Core/Page/Page.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"

namespace Palquin::Core::Views::PageNavigations {
class PageNavigation;
}
namespace Palquin::Core::Views::Tabs {
class TabContainer;
}
namespace Palquin::Platform::DI {
class DiContainer;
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
    PALQUIN_PAGE_NAME(BrowseGroupUI)
    static constexpr int GroupEditorUIIndex = 0;
    static constexpr int SearchGroupUIIndex = 1;

    Platform::Engine::Weak<Core::Views::PageNavigations::PageNavigation> pageNavigation;
    Platform::Engine::Weak<Platform::Engine::GameObject> pageNavigationContainer;
    Platform::Engine::Weak<Core::Views::Tabs::TabContainer> tabContainer;
    Platform::Engine::Weak<Editor::GroupEditorUI> groupEditorUI;
    Platform::Engine::Weak<Search::SearchGroupUI> searchGroupUI;
    // A group was founded in the editor tab (joining from a profile reaches the tab from the profile itself).
    Platform::Engine::Event<> onJoinedGroup;
    // The server answered the editor that the player is in another group already.
    Platform::Engine::Event<> onYouAreInAnotherGroup;

    // The editor tab and the search panel get their services with the page.
    void InjectServices(Platform::DI::DiContainer& container);

    bool isGroupEditorUIActive() const;
    bool isSearchGroupUIActive() const;

    void OnOpen(bool initial) override;
    void Show();
    void Hide();

    static BrowseGroupUI* Build(Platform::Engine::GameObject* parent);

protected:
    void Start() override;
    void OnClose() override;

private:
    void TabContainer_OnSelect(bool initial, bool transitionSkipped);
    void PageNavigation_OnPageShowing(int activePageIndex);
    void SearchGroupUI_OnGroupProfile(bool opened);

    Platform::Engine::Subscription profile_, created_, inAnotherGroup_, tabSelect_, pageShowing_;
};

}  // namespace Palquin::Presentation::HomePage::Groups::Browse
