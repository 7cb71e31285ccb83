#pragma once

// The groups tab's root page. It owns the tab's page stack (the description
// page for a player without a group, the player's group page and every page
// opened from them), resets the tab to its default page whenever the
// player's membership changes, owns the group hub's connection with its
// reconnect-time refresh (deferred while a group match page is open), and is
// how the hub binders reach the chat and the group match pages.
//
//   container->ResetPagesToDefaultState();   // the group page or the description page, afresh
//   container->IsSkippingGroupData(true);     // a reconnect now only marks a refresh as pending
//
// The tab loads the player's group the first time it is shown (and again
// after every reset that forgot it), then connects the group hub when the
// player has a group. Main thread only.

#include <functional>
#include <memory>
#include <utility>

#include "Core/Page/Page.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Messages.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Routine.h"
#include "Presentation/WebSocket/HubPages.h"

namespace Palquin::Services {
class IAccountService;
class IGroupService;
}  // namespace Palquin::Services
namespace Palquin::Presentation::ServiceRunners {
class ServiceRunner;
}
namespace Palquin::Presentation::Applications {
class IApplicationService;
}
namespace Palquin::Presentation::WebSocket {
class HubCloseHandler;
class IGroupHub;
class IHub;
}  // namespace Palquin::Presentation::WebSocket

namespace Palquin::Presentation::HomePage {
class HomePageUI;
}

namespace Palquin::Presentation::HomePage::Groups {

namespace Group {
class GroupUI;
}
namespace Browse {
class BrowseGroupUI;
namespace Search::Profile {
class GroupProfileUI;
}
namespace Editor {
class GroupEditorUI;
}
}  // namespace Browse
namespace AccountSetting {
class GroupAccountSettingUI;
}
namespace GroupDescription {
class GroupDescriptionUI;
}

class GroupContainerUI : public Core::Page::Page, public WebSocket::IGroupContainerUI {
public:
    PALQUIN_PAGE_NAME(GroupContainerUI)
    Browse::BrowseGroupUI* browseGroupUI = nullptr;
    // The one group profile page of the tab, opened from either search panel and from the group page.
    Browse::Search::Profile::GroupProfileUI* groupProfileUI = nullptr;
    GroupDescription::GroupDescriptionUI* groupDescriptionUI = nullptr;
    Browse::Editor::GroupEditorUI* groupEditorUI = nullptr;
    // The form filled before looking for a group; a submission opens the browse page over it.
    AccountSetting::GroupAccountSettingUI* accountSettingUI = nullptr;
    Group::GroupUI* groupUI = nullptr;

    // The home shell the tab sits in, built after the tab pages: the scene passes
    // it through Link; while it is unset or gone the tab asks `HomePageUI::instance()`.
    struct Links {
        Platform::Engine::Weak<HomePageUI> homePageUI{};
    };
    void Link(Links links) { links_ = std::move(links); }

    void InjectServices(ServiceRunners::ServiceRunner& serviceRunner, Services::IGroupService& groupService,
                        WebSocket::IGroupHub& groupHub, WebSocket::HubCloseHandler& hubCloseHandler,
                        Applications::IApplicationService& applicationService,
                        Services::IAccountService& accountService);

    // IGroupContainerUI
    void JoinCurrentGroup() override;
    void LeaveGroup() override;
    void ResetPagesToDefaultState() override;
    void RepopulateChatListView() override;
    void RefreshGroupEvent(std::int64_t groupEventId) override;
    TopPage topPage() const override;
    WebSocket::IGroupGameUI* groupGameUI() override { return groupGameUI_; }
    WebSocket::IGroupGameStatusUI* groupGameStatusUI() override { return groupGameStatusUI_; }

    bool IsSkippingGroupData() const { return isSkippingGroupData_; }
    void IsSkippingGroupData(bool value);
    bool IsAnyPendingGroupData() const { return isAnyPendingGroupData_; }

    void OpenBasedOnGroupStatus();
    void GetGroupDataOnHubConnection();
    Platform::Engine::Routine EstablishGroupHubConnection();
    Platform::Engine::Routine DisbandGroupHubConnection(std::function<void()> onDone);
    void GetGroupData(std::function<void()> onDone);
    void BrowseGroupUI_OnYouAreInAnotherGroup();
    void PageNavigation_OnPageShowed();

    bool hasChild() const override;
    void OnOpen(bool initial) override;

    static void DeclareMessages(Platform::Engine::MessageTable& t);
    // The container on the tab's page object, with the group page and the description page under it.
    static GroupContainerUI* Build(Platform::Engine::GameObject* tabPage);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void CloseQuery() override;

private:
    // The tab's own match pages, when built.
    WebSocket::IGroupGameUI* groupGameUI_ = nullptr;
    WebSocket::IGroupGameStatusUI* groupGameStatusUI_ = nullptr;
    Links links_;
    // Closes every page above the container, then opens the page the group status asks for.
    void Reopen();
    // Loads the group when it is not known yet and the tab is in front; connects the hub for a group.
    void EnsureGroupData();
    bool isTabShown() const;
    void GroupHub_OnConnect(bool initialConnect);
    void GroupHub_OnReconnect();

    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Services::IGroupService* _groupService = nullptr;
    WebSocket::IGroupHub* _groupHub = nullptr;
    WebSocket::HubCloseHandler* _hubCloseHandler = nullptr;
    bool isSkippingGroupData_ = false;
    bool isAnyPendingGroupData_ = false;
    bool loading_ = false;
    Platform::Engine::Subscription hubConnect_, hubReconnect_, hubClose_, leftGroup_, joined_, inAnotherGroup_,
        leftFromProfile_, created_, editorInAnotherGroup_, submitted_;
};

}  // namespace Palquin::Presentation::HomePage::Groups
