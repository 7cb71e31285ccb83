#include "Presentation/HomePage/Groups/GroupContainerUI.h"

#include "Core/Logs/LoggerWrapper.h"
#include "Core/Page/PageStack.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/SignalR/HubConnection.h"
#include "Presentation/HomePage/Groups/AccountSetting/GroupAccountSettingUI.h"
#include "Presentation/HomePage/Groups/Browse/BrowseGroupUI.h"
#include "Presentation/HomePage/Groups/Browse/Editor/GroupEditorUI.h"
#include "Presentation/HomePage/Groups/Browse/Search/Profile/GroupProfileUI.h"
#include "Presentation/HomePage/Groups/Browse/Search/SearchGroupUI.h"
#include "Presentation/HomePage/Groups/Group/Chat/GroupChatUI.h"
#include "Presentation/HomePage/Groups/Games/GroupGameUI.h"
#include "Presentation/HomePage/Groups/Games/Status/GroupGameStatusUI.h"
#include "Presentation/HomePage/Groups/Group/GroupUI.h"
#include "Presentation/HomePage/Groups/GroupDescription/GroupDescriptionUI.h"
#include "Presentation/HomePage/HomePageUI.h"
#include "Presentation/HomePage/PageNames.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/WebSocket/GroupHub.h"
#include "Presentation/WebSocket/HubCloseHandler.h"
#include "Services/IGroupService.h"

namespace Palquin::Presentation::HomePage::Groups {

using Domain::Enums::ApiResultCode;
using Platform::Engine::GameObject;
using Platform::Engine::Weak;
using Platform::SignalR::HubConnectionState;
using ServiceRunners::RetryMode;
using Services::Infrastructure::ServiceResponse;

namespace {

const Core::Logs::LoggerWrapper& Log() {
    static const Core::Logs::LoggerWrapper log("GroupContainerUI", false);
    return log;
}

bool Disconnected(const WebSocket::IHub* hub) {
    auto* c = hub ? hub->connection() : nullptr;
    return !c || c->state() == HubConnectionState::Disconnected;
}

}  // namespace

void GroupContainerUI::DeclareMessages(Platform::Engine::MessageTable& t) {
    Page::DeclareMessages(t);
    t.Add("PageNavigation_OnPageShowed", &GroupContainerUI::PageNavigation_OnPageShowed);
}

void GroupContainerUI::InjectServices(ServiceRunners::ServiceRunner& serviceRunner,
                                      Services::IGroupService& groupService, WebSocket::IGroupHub& groupHub,
                                      WebSocket::HubCloseHandler& hubCloseHandler,
                                      Applications::IApplicationService& /*applicationService*/,
                                      Services::IAccountService& /*accountService*/) {
    _serviceRunner = &serviceRunner;
    _groupService = &groupService;
    _groupHub = &groupHub;
    _hubCloseHandler = &hubCloseHandler;
}

void GroupContainerUI::Awake() { Open(nullptr); }

void GroupContainerUI::Start() {
    if (groupUI) leftGroup_ = groupUI->onLeftGroup.Subscribe([this] { LeaveGroup(); });
    if (groupProfileUI) {
        joined_ = groupProfileUI->onJoinedGroup.Subscribe([this] { JoinCurrentGroup(); });
        inAnotherGroup_ = groupProfileUI->onYouAreInAnotherGroup.Subscribe([this] { BrowseGroupUI_OnYouAreInAnotherGroup(); });
        leftFromProfile_ = groupProfileUI->onLeftGroup.Subscribe([this] { LeaveGroup(); });
    }
    if (accountSettingUI && browseGroupUI)
        submitted_ = accountSettingUI->onSubmited.Subscribe([this] { browseGroupUI->Open(accountSettingUI); });
    if (browseGroupUI) {
        created_ = browseGroupUI->onJoinedGroup.Subscribe([this] { JoinCurrentGroup(); });
        editorInAnotherGroup_ =
            browseGroupUI->onYouAreInAnotherGroup.Subscribe([this] { BrowseGroupUI_OnYouAreInAnotherGroup(); });
    }
}

void GroupContainerUI::OnDestroy() {
    // Takes the hub down; the task runs on the service runner, which outlives the scene's pages.
    if (_serviceRunner && _groupHub) _serviceRunner->StartCoroutine(DisbandGroupHubConnection(nullptr));
    Page::OnDestroy();
}

bool GroupContainerUI::hasChild() const { return stack() && stack()->depth() > 2; }

void GroupContainerUI::OnOpen(bool initial) {
    if (initial) OpenBasedOnGroupStatus();
}

void GroupContainerUI::CloseQuery() {
    if (isHead()) return Page::CloseQuery();
    if (auto* top = stack() ? dynamic_cast<Core::Page::Page*>(stack()->Peek()) : nullptr) top->Close();
}

bool GroupContainerUI::isTabShown() const {
    auto* home = links_.homePageUI ? links_.homePageUI.Get() : HomePageUI::instance();
    return home && home->IsActiveRootPage(*this);
}

void GroupContainerUI::OpenBasedOnGroupStatus() {
    const bool hasGroup = _groupService && _groupService->currentGroup();
    if (hasGroup && groupUI) {
        groupUI->Open(this);
    } else if (groupDescriptionUI) {
        groupDescriptionUI->Open(this);
    }
}

void GroupContainerUI::Reopen() {
    while (stack() && stack()->depth() > 0 && !isHead()) {
        auto* top = dynamic_cast<Core::Page::Page*>(stack()->Peek());
        if (!top || !top->isOpen()) break;
        top->AllowClose();
    }
    OpenBasedOnGroupStatus();
    EnsureGroupData();
}

void GroupContainerUI::EnsureGroupData() {
    if (!_groupService || !isTabShown()) return;
    if (!_groupService->attemptedGroupData()) {
        if (loading_) return;
        loading_ = true;
        Weak<GroupContainerUI> self(this);
        GetGroupData([self] {
            auto* page = self.Get();
            if (!page) return;
            page->loading_ = false;
            // A group loaded now replaces the default page; without one the tab stays as it is.
            if (page->_groupService->currentGroup()) page->Reopen();
        });
        return;
    }
    if (_groupService->currentGroup() && Disconnected(_groupHub) && _serviceRunner)
        _serviceRunner->StartCoroutine(EstablishGroupHubConnection());
}

void GroupContainerUI::JoinCurrentGroup() {
    if (_groupService) _groupService->SetCurrentGroupToNull(true);
    ResetPagesToDefaultState();
}

void GroupContainerUI::LeaveGroup() {
    if (!_serviceRunner) return ResetPagesToDefaultState();
    Weak<GroupContainerUI> self(this);
    _serviceRunner->StartCoroutine(DisbandGroupHubConnection([self] {
        if (auto* page = self.Get()) page->ResetPagesToDefaultState();
    }));
}

void GroupContainerUI::ResetPagesToDefaultState() {
    if (_groupService) _groupService->SetCurrentGroupToNull(false);
    Reopen();
}

void GroupContainerUI::RepopulateChatListView() {
    if (!_groupService || !_groupService->currentGroup() || !groupUI) return;
    if (auto* chat = groupUI->groupChatUI.Get()) chat->RepopulateChatListView();
}

void GroupContainerUI::RefreshGroupEvent(std::int64_t groupEventId) {
    if (!_groupService || !_groupService->currentGroup() || !groupUI) return;
    if (auto* chat = groupUI->groupChatUI.Get()) chat->RefreshGroupEvent(groupEventId);
}

WebSocket::IGroupContainerUI::TopPage GroupContainerUI::topPage() const {
    if (!stack() || stack()->depth() == 0) return TopPage::Other;
    const auto name = TopPageName(*this);
    if (name == PageNames::GroupGameUI) return TopPage::GroupGame;
    if (name == PageNames::GroupGameStatusUI) return TopPage::GroupGameStatus;
    return TopPage::Other;
}

void GroupContainerUI::IsSkippingGroupData(bool value) {
    if (value == isSkippingGroupData_) return;
    isSkippingGroupData_ = value;
    if (!value && isAnyPendingGroupData_) GetGroupDataOnHubConnection();
}

void GroupContainerUI::GetGroupDataOnHubConnection() {
    if (isSkippingGroupData_) {
        isAnyPendingGroupData_ = true;
        Log().i("<color=\"orange\"><b>GetGroupDataOnHubConnection: </b> is pending</color>");
        return;
    }
    isAnyPendingGroupData_ = false;
    Log().i("<color=\"orange\"><b>GetGroupDataOnHubConnection: </b> is resolving</color>");
    if (_groupService) _groupService->SetCurrentGroupToNull(true);
    ResetPagesToDefaultState();
}

Platform::Engine::Routine GroupContainerUI::EstablishGroupHubConnection() {
    auto* hub = _groupHub;
    if (!hub || !Disconnected(hub)) co_return;
    if (_hubCloseHandler) _hubCloseHandler->Add(*hub);
    hubConnect_ = hub->onConnect.Subscribe([this](WebSocket::IHub&, bool initial) { GroupHub_OnConnect(initial); });
    hubReconnect_ = hub->onReconnect.Subscribe([this](WebSocket::IHub&, const auto&) { GroupHub_OnReconnect(); });
    hubClose_ = hub->onClose.Subscribe([](WebSocket::IHub&, const auto&) {});
    auto connect = hub->Connect();
    co_await connect;
}

Platform::Engine::Routine GroupContainerUI::DisbandGroupHubConnection(std::function<void()> onDone) {
    auto* hub = _groupHub;
    if (hub) {
        if (_hubCloseHandler) _hubCloseHandler->Remove(*hub);
        if (!Disconnected(hub)) {
            hubConnect_.Reset();
            hubReconnect_.Reset();
            hubClose_.Reset();
            auto stop = hub->Disconnect();
            co_await stop;
        }
    }
    if (onDone) onDone();
}

void GroupContainerUI::GroupHub_OnConnect(bool initialConnect) {
    if (!initialConnect) GetGroupDataOnHubConnection();
}

void GroupContainerUI::GroupHub_OnReconnect() { GetGroupDataOnHubConnection(); }

void GroupContainerUI::GetGroupData(std::function<void()> onDone) {
    if (!_serviceRunner || !_groupService) return;
    using Output = Services::Models::Groups::GroupPtr;
    ServiceRunners::RunScreenCall<Output>(
        *_serviceRunner, this, false,
        [groups = _groupService](auto callback) { return groups->GetData(std::move(callback)); },
        [self = Weak<GroupContainerUI>(this), onDone](const ServiceResponse<Output>& r) {
            auto* page = self.Get();
            if (!page) return;
            if (r.isHandled) {
                page->loading_ = false;
                return;
            }
            if (r.isSucceeded || r.resultCode == ApiResultCode::NotFound) {
                if (onDone) onDone();
                return;
            }
            auto prompt = page->_serviceRunner->Prompt(r, RetryMode::RetryOrCancel);
            prompt->onRetry = [self, onDone] {
                if (auto* p = self.Get()) p->GetGroupData(onDone);
            };
            prompt->onCancel = [self] {
                if (auto* p = self.Get()) p->loading_ = false;
            };
        });
}

void GroupContainerUI::BrowseGroupUI_OnYouAreInAnotherGroup() {
    if (_groupService) _groupService->SetCurrentGroupToNull(true);
    ResetPagesToDefaultState();
}

void GroupContainerUI::PageNavigation_OnPageShowed() {
    if (stack() && stack()->depth() > 1 && groupUI) {
        const auto pages = stack()->ToArray();  // top first
        auto* second = pages.size() >= 2 ? pages[pages.size() - 2] : nullptr;
        if (second == groupUI && groupUI->isGroupChatUIActive())
            if (auto* chat = groupUI->groupChatUI.Get()) {
                if (chat->pendingRefreshChatListView()) chat->PopulateChatListView();
                chat->ClearPendingRefresh();
            }
    }
    auto* home = links_.homePageUI ? links_.homePageUI.Get() : HomePageUI::instance();
    if (home) home->unreadCounter(WebSocket::IHomePageUI::groupsButtonIndex, 0);
    EnsureGroupData();
}

GroupContainerUI* GroupContainerUI::Build(GameObject* tabPage) {
    auto* groupUI = Group::GroupUI::Build(tabPage);
    auto* description = GroupDescription::GroupDescriptionUI::Build(tabPage);
    // The form lies under the pages opened over it (built first, drawn first).
    auto* form = AccountSetting::GroupAccountSettingUI::Build(tabPage);
    auto* browse = Browse::BrowseGroupUI::Build(tabPage);
    auto* profile = Browse::Search::Profile::GroupProfileUI::Build(tabPage);
    auto* editor = Browse::Editor::GroupEditorUI::Build(tabPage);
    profile->Link({.groupEditorUI = editor});
    auto* container = tabPage->AddComponent<GroupContainerUI>();
    container->groupUI = groupUI;
    container->groupGameUI_ = groupUI->groupGameUI;
    container->groupGameStatusUI_ = groupUI->groupGameUI ? groupUI->groupGameUI->groupGameStatusUI : nullptr;
    container->groupDescriptionUI = description;
    container->browseGroupUI = browse;
    container->groupProfileUI = profile;
    container->groupEditorUI = editor;
    container->accountSettingUI = form;
    description->Link({.nextPage = form});
    if (auto* search = browse->searchGroupUI.Get()) search->Link({.groupProfileUI = profile});
    if (auto* search = groupUI->searchGroupUI.Get()) search->Link({.groupProfileUI = profile});
    groupUI->Link({.groupContainerUI = container, .groupProfileUI = profile});
    return container;
}

}  // namespace Palquin::Presentation::HomePage::Groups
