#include "Presentation/WebSocket/GroupHubBinder.h"

#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Dialogs/WarningMessageBox.h"
#include "Platform/Engine/Application.h"
#include "Presentation/WebSocket/HubCloseHandler.h"
#include "Services/IAccountService.h"
#include "Services/IGroupEventsService.h"
#include "Services/IGroupService.h"
#include "Services/IStartupService.h"

#include <algorithm>
#include <utility>

namespace Palquin::Presentation::WebSocket {

using Domain::Enums::GroupDonationType;
using Domain::Enums::GroupEventType;
using Services::Models::Groups::GroupEventServiceOutput;
namespace Events = Services::Models::Groups::Events;

namespace {

void OpenWarning(const std::string& title, const std::string& text) {
    using Core::Dialogs::WarningMessageBox;
    auto* box = Core::Dialogs::DialogBoxManager::Get<WarningMessageBox>();
    box->Open(title, text, WarningMessageBox::BTN_OK_CANCEL, Core::Dialogs::MessageType::Error);
}

std::size_t DonorCount(const GroupEventServiceOutput& event) {
    auto* request = dynamic_cast<const Events::RequestDonationGroupEvent*>(event.data.get());
    return request && request->donors ? request->donors->size() : 0;
}

}  // namespace

GroupHubBinder::GroupHubBinder(HubCloseHandler& hubCloseHandler, IGroupHub& groupHub,
                               Services::IGroupService& groupService,
                               Services::IGroupEventsService& groupEventsService,
                               Services::IAccountService& accountService, Services::IStartupService& startupService)
    : _accountService(accountService),
      _groupEventsService(groupEventsService),
      _groupHub(groupHub),
      _groupService(groupService),
      _hubCloseHandler(hubCloseHandler),
      _startupService(startupService),
      openMessageBox_(OpenWarning) {}

void GroupHubBinder::Bind() {
    auto& h = _groupHub;
    subscriptions_.clear();
    subscriptions_.push_back(h.onDonate.Subscribe([this](const GroupEventApiOutput& m) { OnDonate(m); }));
    subscriptions_.push_back(h.onGroupDeleted.Subscribe([this](const std::string& m) { OnGroupDeleted(m); }));
    subscriptions_.push_back(h.onGroupEdited.Subscribe([this](const Models::GroupEditModel& m) { OnGroupEdited(m); }));
    subscriptions_.push_back(h.onGroupGameUpdated.Subscribe([this] { OnGroupGameUpdated(); }));
    subscriptions_.push_back(h.onMemberCountChanges.Subscribe([this](std::int32_t count) {
        if (const auto& group = _groupService.currentGroup()) group->memberCount(count);
    }));
    subscriptions_.push_back(h.onMessageDeleted.Subscribe([this](std::int64_t id) { OnMessageDeleted(id); }));
    subscriptions_.push_back(h.onNewMessage.Subscribe([this](const GroupEventApiOutput& m) { OnNewMessage(m); }));
    subscriptions_.push_back(h.onOnlineMemberCountChanges.Subscribe([this](std::int32_t count) {
        if (const auto& group = _groupService.currentGroup()) group->onlineMemberCount(count);
    }));
}

void GroupHubBinder::Unbind() { subscriptions_.clear(); }

bool GroupHubBinder::IsGroupsTabInFront() const {
    return _homePageUI && _groupContainerUI && _homePageUI->IsActiveRootPage(*_groupContainerUI);
}

IGroupContainerUI::TopPage GroupHubBinder::TopPage() const {
    return _groupContainerUI ? _groupContainerUI->topPage() : IGroupContainerUI::TopPage::Other;
}

void GroupHubBinder::OnNewMessage(const GroupEventApiOutput& model) {
    const auto& group = _groupService.currentGroup();
    if (!group) return;
    auto decoded = _groupEventsService.DeserializeGroupEvent(model);
    if (!decoded) return;
    auto& events = group->events;
    if (std::any_of(events.begin(), events.end(), [&](const auto& e) { return e.id == decoded->id; })) return;
    events.push_back(*decoded);
    const GroupEventServiceOutput event = events.back();
    const std::int64_t eventId = event.id;
    auto* tab = _groupContainerUI;
    auto atGroupGamePage = [this] { return IsGroupsTabInFront() && TopPage() == IGroupContainerUI::TopPage::GroupGame; };
    auto reloadGroupGame = [tab] {
        if (auto* page = tab ? tab->groupGameUI() : nullptr) page->GetGroupGameState();
    };
    const auto* user = event.data ? event.data->user().get() : nullptr;
    const bool byThisPlayer = user && user->id == _accountService.userId();

    bool handled = false;
    auto* roleChange = dynamic_cast<const Events::ChangeRoleGroupEvent*>(event.data.get());
    if (roleChange && byThisPlayer) {
        _groupService.currentGroupUserRole(roleChange->newGroupRole);
        if (tab) tab->RepopulateChatListView();
        handled = true;
    } else if (event.type == GroupEventType::GroupGameSearching) {
        if (tab) tab->RepopulateChatListView();
        if (atGroupGamePage() && !byThisPlayer) {
            reloadGroupGame();
            handled = true;
        }
    } else if (event.type == GroupEventType::GroupGameStopSearching) {
        if (tab) tab->RepopulateChatListView();
        if (atGroupGamePage()) {
            reloadGroupGame();
            handled = true;
        }
    } else if (event.type == GroupEventType::GroupGameStarted) {
        if (tab) tab->RepopulateChatListView();
        if (atGroupGamePage()) {
            reloadGroupGame();
            handled = true;
        } else if (notificationManager_) {
            notificationManager_->Enqueue(groupGameStartedText, NotificationColor::Green);
        }
    }
    if (handled) return;
    if (!IsGroupsTabInFront() && _homePageUI) {
        int button = IHomePageUI::groupsButtonIndex;
        _homePageUI->unreadCounter(button, _homePageUI->unreadCounter(button) + 1);
    }
    if (tab) tab->RefreshGroupEvent(eventId);
}

void GroupHubBinder::OnDonate(const GroupEventApiOutput& model) {
    const auto& group = _groupService.currentGroup();
    if (!group) return;
    auto decoded = _groupEventsService.DeserializeGroupEvent(model);
    if (!decoded) return;
    auto& events = group->events;
    auto it = std::find_if(events.begin(), events.end(), [&](const auto& e) { return e.id == decoded->id; });
    // A copy that brings no donor beyond the one held is a repeat of a donation already applied.
    const bool repeated = it != events.end() && DonorCount(*decoded) <= DonorCount(*it);
    if (it != events.end()) *it = *decoded;
    else events.push_back(*decoded);
    const GroupEventServiceOutput event = *decoded;
    if (_groupContainerUI) _groupContainerUI->RefreshGroupEvent(event.id);

    auto* request = dynamic_cast<const Events::RequestDonationGroupEvent*>(event.data.get());
    if (!request || repeated) return;
    const auto& requester = request->user();
    if (!requester || requester->id != _accountService.userId()) return;
    if (request->donationType != GroupDonationType::Coins) return;
    const auto& gameData = _startupService.gameData();
    auto* data = _accountService.data();
    if (!gameData || !data) return;
    data->coins(data->coins() + gameData->settings.donatingCoinAmount);
}

void GroupHubBinder::OnMessageDeleted(std::int64_t groupChatId) {
    const auto& group = _groupService.currentGroup();
    if (!group) return;
    auto& events = group->events;
    auto it = std::find_if(events.begin(), events.end(), [&](const auto& e) { return e.id == groupChatId; });
    if (it == events.end()) return;
    events.erase(it);
    if (_groupContainerUI) _groupContainerUI->RefreshGroupEvent(groupChatId);
}

void GroupHubBinder::OnGroupEdited(const Models::GroupEditModel& model) {
    const auto& group = _groupService.currentGroup();
    if (!group) return;
    group->title(model.title);
    group->badge(model.badge);
}

void GroupHubBinder::OnGroupGameUpdated() {
    if (!IsGroupsTabInFront() || TopPage() != IGroupContainerUI::TopPage::GroupGameStatus) return;
    auto* status = _groupContainerUI->groupGameStatusUI();
    if (status && status->viewMode() != GroupGameStatusViewMode::History) status->GetCurrentGame();
}

void GroupHubBinder::OnGroupDeleted(const std::string& message) {
    if (_groupContainerUI) _groupContainerUI->ResetPagesToDefaultState();
    if (openMessageBox_) openMessageBox_(groupDeletedTitle, message);
    _hubCloseHandler.Remove(_groupHub);
    (void)_groupHub.Disconnect();
}

}  // namespace Palquin::Presentation::WebSocket
