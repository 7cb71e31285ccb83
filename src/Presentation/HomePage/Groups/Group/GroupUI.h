#pragma once

// The player's own group inside the groups tab: the group header over two
// tabs (the group search panel and the chat), kept in step with the current
// group held by the group service. A details refresh (asked for by the chat
// after a refused action) reloads the header and the chat; a details reply
// that shows the player is no longer a member raises onLeftGroup.
//
//   groupPage->Open(container);           // subscribes to the group's changes, fills the header
//   groupPage->UpdateGroupDetails();
//
// The page expects a current group while it is open (the tab resets to its
// default pages when the group is lost). Main thread only.

#include <cstdint>
#include <utility>
#include <vector>

#include "Core/Page/Page.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"
#include "Services/Models/Groups/GroupDataServiceOutput.h"

namespace Palquin::Core::Views::PageNavigations {
class PageNavigation;
}
namespace Palquin::Core::Views::Tabs {
class TabContainer;
}
namespace Palquin::Platform::UI {
class Button;
}
namespace Palquin::Services {
class IGroupGameService;
class IGroupService;
}  // namespace Palquin::Services
namespace Palquin::Presentation::ServiceRunners {
class ServiceRunner;
}
namespace Palquin::Presentation::GroupViews {
class GroupInfoView;
}

namespace Palquin::Presentation::HomePage::Groups {
class GroupContainerUI;
}

namespace Palquin::Presentation::HomePage::Groups::Group {

namespace Chat {
class GroupChatUI;
}
}  // namespace Palquin::Presentation::HomePage::Groups::Group
namespace Palquin::Presentation::HomePage::Groups::Games {
class GroupGameUI;
}
namespace Palquin::Presentation::HomePage::Groups::Browse::Search {
class SearchGroupUI;
namespace Profile {
class GroupProfileUI;
}
}  // namespace Palquin::Presentation::HomePage::Groups::Browse::Search
namespace Palquin::Presentation::HomePage::Groups::Group {

class GroupUI : public Core::Page::Page {
public:
    PALQUIN_PAGE_NAME(GroupUI)
    static constexpr int SearchGroupUIIndex = 0;
    static constexpr int GroupChatUIIndex = 1;

    Platform::Engine::Weak<GroupViews::GroupInfoView> groupInfoView;
    Platform::Engine::Weak<Core::Views::Tabs::TabContainer> tabContainer;
    Platform::Engine::Weak<Core::Views::PageNavigations::PageNavigation> pageNavigation;
    Platform::Engine::Weak<Chat::GroupChatUI> groupChatUI;
    Platform::Engine::Weak<Browse::Search::SearchGroupUI> searchGroupUI;
    Platform::Engine::Weak<Platform::UI::Button> groupProfileButton;
    Platform::Engine::Weak<Platform::UI::Button> groupGameButton;
    // The group match page, opened over this page by the group match button.
    Games::GroupGameUI* groupGameUI = nullptr;
    // The tab it sits in and the group profile its button opens, both built after the
    // page and passed through Link before the page starts.
    struct Links {
        Platform::Engine::Weak<GroupContainerUI> groupContainerUI{};
        Platform::Engine::Weak<Browse::Search::Profile::GroupProfileUI> groupProfileUI{};
    };
    void Link(Links links) { links_ = std::move(links); }
    const Links& links() const { return links_; }
    // The player is no longer in the group.
    Platform::Engine::Event<> onLeftGroup;

    void InjectServices(ServiceRunners::ServiceRunner& serviceRunner, Services::IGroupService& groupService,
                        Services::IGroupGameService& groupGameService);

    void Open(Core::Page::IPage* parent);
    void Refresh();
    void UpdateGroupDetails();
    // Loads the group's details and opens its profile over this page.
    void GetGroupDetails();
    // Loads the group's match state and opens the group match page with it.
    void GroupGameButton_OnClick();
    void Show();
    void Hide();
    bool isSearchGroupUIActive() const;
    bool isGroupChatUIActive() const;

    void OnOpen(bool initial) override;

    // The page, hidden, filling `parent`.
    static GroupUI* Build(Platform::Engine::GameObject* parent);

protected:
    void Start() override;
    void OnClose() override;

private:
    Links links_;
    void TabContainer_OnSelect(bool initial, bool transitionSkipped);
    void PageNavigation_OnPageShowing(int activePageIndex);
    void SubscribeGroup();
    const Services::Models::Groups::GroupPtr& group() const;

    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Services::IGroupService* _groupService = nullptr;
    Services::IGroupGameService* groupGameService_ = nullptr;
    std::vector<Platform::Engine::Subscription> groupChanges_;
    void RunDetails(bool openProfile);

    Platform::Engine::Subscription tabSelect_, pageShowing_, profileButton_, groupGameButton_, searchProfile_, profileClosed_, edited_;
};

}  // namespace Palquin::Presentation::HomePage::Groups::Group
