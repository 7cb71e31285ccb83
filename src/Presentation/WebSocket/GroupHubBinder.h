#pragma once

// Applies the group hub's pushes to the current group (its events, title,
// badge and counts), the player's coins and the groups tab's pages. Messages
// about a group while none is held are ignored: the tab reloads it on opening.
//
//   binder.Bind();
//   binder.SetGroupContainer(groupContainer);   // with the home page set
//
// A "Donated" replaces an earlier copy of its event; the coins of the player's
// own coin request are credited once per donation, so a copy of a donation the
// binder already applied (same event, same donors) credits nothing.
// Main thread only.

#include "Platform/Engine/Event.h"
#include "Presentation/WebSocket/GroupHub.h"
#include "Presentation/WebSocket/HubPages.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Palquin::Services {
class IAccountService;
class IGroupEventsService;
class IGroupService;
class IStartupService;
}  // namespace Palquin::Services

namespace Palquin::Presentation::WebSocket {

class HubCloseHandler;

class GroupHubBinder {
public:
    static constexpr const char* groupGameStartedText = "رقابت گروهی آغاز شد";
    static constexpr const char* groupDeletedTitle = "خطا";
    // (title, text): opens the standard message box with OK and Cancel and the error icon.
    using MessageBoxOpener = std::function<void(const std::string& title, const std::string& text)>;

    GroupHubBinder(HubCloseHandler& hubCloseHandler, IGroupHub& groupHub, Services::IGroupService& groupService,
                   Services::IGroupEventsService& groupEventsService, Services::IAccountService& accountService,
                   Services::IStartupService& startupService);

    void Bind();
    void Unbind();
    void SetGroupContainer(IGroupContainerUI* groupContainerUI) { _groupContainerUI = groupContainerUI; }
    void SetHomePageUI(IHomePageUI* homePageUI) { _homePageUI = homePageUI; }
    void SetNotificationManager(INotificationManager* notificationManager) { notificationManager_ = notificationManager; }
    // Tests replace the dialog; the default opens the standard message box.
    void SetMessageBoxOpener(MessageBoxOpener opener) { openMessageBox_ = std::move(opener); }

private:
    using GroupEventApiOutput = IGroupHub::GroupEventApiOutput;

    void OnNewMessage(const GroupEventApiOutput& model);
    void OnDonate(const GroupEventApiOutput& model);
    void OnMessageDeleted(std::int64_t groupChatId);
    void OnGroupEdited(const Models::GroupEditModel& model);
    void OnGroupGameUpdated();
    void OnGroupDeleted(const std::string& message);
    bool IsGroupsTabInFront() const;
    IGroupContainerUI::TopPage TopPage() const;

    Services::IAccountService& _accountService;
    Services::IGroupEventsService& _groupEventsService;
    IGroupHub& _groupHub;
    Services::IGroupService& _groupService;
    HubCloseHandler& _hubCloseHandler;
    Services::IStartupService& _startupService;
    IGroupContainerUI* _groupContainerUI = nullptr;
    IHomePageUI* _homePageUI = nullptr;
    INotificationManager* notificationManager_ = nullptr;
    MessageBoxOpener openMessageBox_;
    std::vector<Platform::Engine::Subscription> subscriptions_;
};

}  // namespace Palquin::Presentation::WebSocket
