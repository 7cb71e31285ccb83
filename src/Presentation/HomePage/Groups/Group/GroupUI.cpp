#include "Presentation/HomePage/Groups/Group/GroupUI.h"

#include "Core/Logs/LoggerWrapper.h"
#include "Core/Views/PageNavigations/PageNavigation.h"
#include "Core/Views/Tabs/TabButton.h"
#include "Core/Views/Tabs/TabContainer.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/GroupViews/GroupInfoView.h"
#include "Presentation/HomePage/Groups/Browse/Search/Profile/GroupProfileUI.h"
#include "Presentation/HomePage/Groups/Browse/Search/SearchGroupUI.h"
#include "Presentation/HomePage/Groups/Games/GroupGameUI.h"
#include "Presentation/HomePage/Groups/Group/Chat/GroupChatUI.h"
#include "Presentation/HomePage/Groups/GroupContainerUI.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/ServiceRunners/FailedReply.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/Texts/Strings.h"
#include "Presentation/Theme/Theme.h"
#include "Presentation/Widgets/TabStrip.h"
#include "Services/IGroupGameService.h"
#include "Services/IGroupService.h"

namespace Palquin::Presentation::HomePage::Groups::Group {

using Core::Dialogs::MessageType;
using Domain::Enums::ApiResultCode;
using Platform::Engine::GameObject;
using Platform::Engine::Weak;
using ServiceRunners::RetryMode;
using Services::Infrastructure::ServiceResponse;
using Services::Models::Groups::GroupDetailsServiceOutput;

namespace {

const Core::Logs::LoggerWrapper& Log() {
    static const Core::Logs::LoggerWrapper log("GroupUI", false);
    return log;
}

}  // namespace

void GroupUI::InjectServices(ServiceRunners::ServiceRunner& serviceRunner, Services::IGroupService& groupService,
                             Services::IGroupGameService& groupGameService) {
    _serviceRunner = &serviceRunner;
    _groupService = &groupService;
    groupGameService_ = &groupGameService;
}

const Services::Models::Groups::GroupPtr& GroupUI::group() const {
    static const Services::Models::Groups::GroupPtr none;
    return _groupService ? _groupService->currentGroup() : none;
}

void GroupUI::Start() {
    if (auto* nav = pageNavigation.Get())
        pageShowing_ = nav->onPageShowing.Subscribe([this](int index) { PageNavigation_OnPageShowing(index); });
    if (auto* search = searchGroupUI.Get()) {
        search->SetParentPage(this);
        searchProfile_ = search->onGroupProfile.Subscribe([this](bool opened) { opened ? Hide() : Show(); });
    }
    if (auto* b = groupProfileButton.Get()) {
        b->onClick.RemoveAllListeners();
        profileButton_ = b->onClick.AddListener([this] {
            GetGroupDetails();
            if (auto* player = Audio::AudioPlayer::instance()) player->Play("AudioClick");
        });
    }
    if (auto* b = groupGameButton.Get()) {
        b->onClick.RemoveAllListeners();
        groupGameButton_ = b->onClick.AddListener([this] { GroupGameButton_OnClick(); });
    }
    if (auto* profile = links_.groupProfileUI.Get()) {
        edited_ = profile->onGroupEdited.Subscribe([this] { Refresh(); });
        profileClosed_ = profile->onClose.Subscribe([this] {
            if (!isOpen()) return;
            if (auto* chat = groupChatUI.Get()) {
                chat->RefreshChatListView();
                chat->Show();
            }
            Show();
        });
    }
    if (auto* tabs = tabContainer.Get()) {
        tabSelect_ = tabs->onSelect.Subscribe([this](bool initial, bool skipped) { TabContainer_OnSelect(initial, skipped); });
        if (!tabs->initialized()) tabs->Initialize();
    }
}

void GroupUI::Open(Core::Page::IPage* parent) {
    Page::Open(parent);
    SubscribeGroup();
    Refresh();
}

void GroupUI::SubscribeGroup() {
    groupChanges_.clear();
    const auto& g = group();
    if (!g) return;
    // Each handler writes the group's value as it is now, whatever order the changes came in.
    groupChanges_.push_back(g->titleChanged.Subscribe([this](const auto&, const auto&) {
        if (auto* info = groupInfoView.Get(); info && group()) info->displayName(group()->title());
    }));
    groupChanges_.push_back(g->badgeChanged.Subscribe([this](std::int32_t, std::int32_t) {
        if (auto* info = groupInfoView.Get(); info && group()) info->badge(group()->badge());
    }));
    groupChanges_.push_back(g->memberCountChanged.Subscribe([this](std::int32_t, std::int32_t) {
        if (auto* info = groupInfoView.Get(); info && group()) info->memberCount(group()->memberCount());
    }));
    groupChanges_.push_back(g->onlineMemberCountChanged.Subscribe([this](std::int32_t, std::int32_t) {
        if (auto* info = groupInfoView.Get(); info && group()) info->onlineMemberCount(std::max(0, group()->onlineMemberCount()));
    }));
}

void GroupUI::Refresh() {
    const auto& g = group();
    auto* info = groupInfoView.Get();
    if (!g || !info) return;
    // A negative online count from the server is shown as none online.
    info->Set(g->title(), g->badge(), g->score, g->memberCount(), std::max(0, g->onlineMemberCount()));
}

void GroupUI::UpdateGroupDetails() { RunDetails(false); }

void GroupUI::GetGroupDetails() { RunDetails(true); }

void GroupUI::RunDetails(bool openProfile) {
    const auto& g = group();
    if (!g || !_serviceRunner) return;
    using Output = std::optional<GroupDetailsServiceOutput>;
    const std::int64_t groupId = g->id;
    ServiceRunners::RunScreenCall<Output>(
        *_serviceRunner, this, false,
        [groups = _groupService, groupId](auto callback) { return groups->GetDetails(groupId, std::move(callback)); },
        [self = Weak<GroupUI>(this), openProfile](const ServiceResponse<Output>& r) {
            auto* page = self.Get();
            if (!page || r.isHandled) return;
            if (r.isSucceeded) {
                if (!page->group()) {
                    page->_serviceRunner->Prompt(Texts::Strings::YouAreNotInGroup, RetryMode::NoRetry, MessageType::Error)
                        ->onClose = [self] {
                        if (auto* p = self.Get()) p->onLeftGroup.Raise();
                    };
                    return;
                }
                if (auto* profile = page->links_.groupProfileUI.Get(); openProfile && r.output && profile) {
                    profile->Open(page, *r.output);
                    page->Hide();
                    if (auto* chat = page->groupChatUI.Get()) chat->Hide();
                    return;
                }
                page->Refresh();
                if (auto* chat = page->groupChatUI.Get()) chat->RefreshChatListView();
                return;
            }
            if (r.resultCode == ApiResultCode::NotFound) {
                page->_serviceRunner->Prompt(Texts::Strings::GroupNotFound, RetryMode::NoRetry, MessageType::Error)
                    ->onClose = [self] {
                    if (auto* tab = self ? self->links_.groupContainerUI.Get() : nullptr) tab->ResetPagesToDefaultState();
                };
                return;
            }
            page->_serviceRunner->Prompt(ServiceRunners::AsFailure(r), RetryMode::RetryOrCancel)->onRetry = [self, openProfile] {
                if (auto* p = self.Get()) p->RunDetails(openProfile);
            };
        });
}

void GroupUI::GroupGameButton_OnClick() {
    if (auto* player = Audio::AudioPlayer::instance()) player->Play("AudioClick");
    if (!_serviceRunner || !groupGameService_) return;
    using Output = std::optional<Services::Models::GroupGames::GroupStateServiceOutput>;
    ServiceRunners::RunScreenCall<Output>(
        *_serviceRunner, this, false,
        [games = groupGameService_](auto callback) { return games->GetGroupState(std::move(callback)); },
        [self = Weak<GroupUI>(this)](const ServiceResponse<Output>& r) {
            auto* page = self.Get();
            if (!page || r.isHandled) return;
            if (!r.isSucceeded) {
                page->_serviceRunner->Prompt(r, RetryMode::RetryOrCancel)->onRetry = [self] {
                    if (auto* p = self.Get()) p->GroupGameButton_OnClick();
                };
                return;
            }
            if (r.resultCode != ApiResultCode::Ok || !r.output) {
                page->_serviceRunner->Prompt(Texts::Strings::ServerIsBusy, RetryMode::NoRetry, MessageType::Error);
                return;
            }
            auto* matchPage = page->groupGameUI;
            if (!matchPage) return;
            page->gameObject()->SetActive(false);
            // Group data refreshes wait while the match pages are open.
            if (auto* tab = page->links_.groupContainerUI.Get()) tab->IsSkippingGroupData(true);
            matchPage->Open(page);
            if (auto status = Games::StatusOf(r.output->state)) matchPage->UpdateUI(*status, *r.output);
        });
}

void GroupUI::Show() {
    if (auto* tabs = tabContainer.Get()) tabs->gameObject()->SetActive(true);
}

void GroupUI::Hide() {
    if (auto* tabs = tabContainer.Get()) tabs->gameObject()->SetActive(false);
}

bool GroupUI::isSearchGroupUIActive() const {
    auto* nav = pageNavigation.Get();
    return nav && nav->activePageIndex() == SearchGroupUIIndex;
}

bool GroupUI::isGroupChatUIActive() const {
    auto* nav = pageNavigation.Get();
    return nav && nav->activePageIndex() == GroupChatUIIndex;
}

void GroupUI::TabContainer_OnSelect(bool initial, bool transitionSkipped) {
    auto* tabs = tabContainer.Get();
    auto* nav = pageNavigation.Get();
    if (!tabs || !nav) return;
    // The strip's tabs stand for the navigation's pages from its first shown one on.
    const int offset = static_cast<int>(nav->pages.size()) - static_cast<int>(tabs->buttons.size());
    const int index = tabs->selectedIndex() + offset;
    if (index >= 0 && index < static_cast<int>(nav->pages.size())) nav->NavigateToPage(index);
    if (!initial && !transitionSkipped)
        if (auto* player = Audio::AudioPlayer::instance()) player->Play("AudioClick");
}

void GroupUI::PageNavigation_OnPageShowing(int activePageIndex) {
    Log().i("PageNavigation_OnPageShowing: " + std::to_string(activePageIndex));
    if (activePageIndex == SearchGroupUIIndex) {
        // The chat draws on a canvas of its own; it steps aside while the search shows.
        if (auto* chat = groupChatUI.Get()) chat->Hide();
        if (auto* search = searchGroupUI.Get()) search->OnActivate();
    }
    if (activePageIndex == GroupChatUIIndex)
        if (auto* chat = groupChatUI.Get()) {
            chat->PopulateChatListView();
            chat->ClearKeyboardRequest();
            chat->Show();
        }
}

void GroupUI::OnOpen(bool initial) {
    Show();
    gameObject()->SetActive(true);
    if (initial) {
        auto* tabs = tabContainer.Get();
        auto* nav = pageNavigation.Get();
        if (tabs && tabs->initialized() && nav) PageNavigation_OnPageShowing(nav->activePageIndex());
        return;
    }
    if (auto* tab = links_.groupContainerUI.Get()) tab->IsSkippingGroupData(false);
}

void GroupUI::OnClose() {
    groupChanges_.clear();
    gameObject()->SetActive(false);
    Page::OnClose();
}

// ---- the page's tree

namespace {

using namespace Theme;

// The group page's tabs have the app's one tab look.
Core::Views::Tabs::TabButton* MakeTab(GameObject* strip, const char* name, const char* caption, int index, int count) {
    return Widgets::MakeTab(strip, name, caption, index, count);
}

}  // namespace

GroupUI* GroupUI::Build(GameObject* parent) {
    auto* root = MakePanel("GroupUI", parent, Palette::background);
    root->SetActive(false);
    PlaceBetween(*root, 0, Size::bottomBarHeight);

    auto* header = MakePanel("Header", root, Palette::header);
    PlaceTop(*header, Size::headerHeight);
    auto* info = GroupViews::GroupInfoView::Build(header, GroupViews::GroupInfoView::Layout::Header);
    // The header's left end opens the group's profile.
    auto* profileButton = MakeButton("GroupProfileButton", header, "پروفایل",
                                     ButtonStyle{Palette::secondary, Palette::onSecondary, FontSize::caption,
                                                 Size::buttonWidth / 3, Size::buttonHeight * 0.6f, Radius::pill});
    auto& pb = profileButton->gameObject()->rectTransform();
    pb.anchorMin = pb.anchorMax = {0, 0};
    pb.anchoredPosition = {Spacing::page + Size::buttonWidth / 6, Size::buttonHeight * 0.3f + Spacing::small};

    // Beside it, the group match.
    auto* gameButton = MakeButton("GroupGameButton", header, "رقابت گروهی",
                                  ButtonStyle{Palette::accent, Palette::text, FontSize::caption,
                                              Size::buttonWidth / 3, Size::buttonHeight * 0.6f, Radius::pill});
    auto& gb = gameButton->gameObject()->rectTransform();
    gb.anchorMin = gb.anchorMax = {0, 0};
    gb.anchoredPosition = {Spacing::page + Size::buttonWidth / 2 + Spacing::small, Size::buttonHeight * 0.3f + Spacing::small};

    auto* tabsObject = GameObject::Create("Tabs", root);
    Stretch(*tabsObject);
    auto* strip = MakePanel("Strip", tabsObject, Color::clear());
    PlaceTop(*strip, Size::buttonHeight * 0.8f, Size::headerHeight + Spacing::small);
    strip->rectTransform().sizeDelta.x = -2 * Spacing::page;
    auto* pages = GameObject::Create("Pages", tabsObject);
    PlaceBetween(*pages, Size::headerHeight + Size::buttonHeight * 0.8f + 2 * Spacing::small, 0);
    auto* searchPage = GameObject::Create("SearchGroupPage", pages);
    Stretch(*searchPage);
    searchPage->SetActive(false);
    auto* search = Browse::Search::SearchGroupUI::Build(searchPage);
    auto* chatPage = GameObject::Create("GroupChatPage", pages);
    Stretch(*chatPage);
    chatPage->SetActive(false);
    auto* chat = Chat::GroupChatUI::Build(chatPage);
    auto* nav = pages->AddComponent<Core::Views::PageNavigations::PageNavigation>(
        std::vector<GameObject*>{searchPage, chatPage});
    std::vector<Core::Views::Tabs::TabButton*> tabs{MakeTab(strip, "SearchTab", "جستجوی گروه", 0, 2),
                                                    MakeTab(strip, "ChatTab", "گفتگو", 1, 2)};
    auto* tabContainer = tabsObject->AddComponent<Core::Views::Tabs::TabContainer>(tabs, tabs[GroupChatUIIndex],
                                                                                   /*autoInitialize=*/false);

    auto* page = root->AddComponent<GroupUI>();
    page->groupInfoView = info;
    page->tabContainer = tabContainer;
    page->pageNavigation = nav;
    page->groupChatUI = chat;
    chat->Link({.groupUI = page});
    page->searchGroupUI = search;
    page->groupProfileButton = profileButton;
    page->groupGameButton = gameButton;
    page->groupGameUI = Games::GroupGameUI::Build(parent);
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Groups::Group
