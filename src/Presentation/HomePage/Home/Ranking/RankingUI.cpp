/*
 * Runs the ranking page: two sub-pages, players and groups, each with ordering tabs, a top /
 * nearby drop-down and one scrolling list. A change of tab, drop-down or sub-page stores the
 * chosen mode, hides the list and asks for the first page; the reply converts the service rows to
 * list rows and shows the list again. Reaching the end of a top list asks for the next page, which
 * is appended. InjectServices must have run before a request can start, and Build must have wired
 * the widgets before Start subscribes to them.
 */
#include "Presentation/HomePage/HomePageUI.h"
#include "Presentation/HomePage/Home/Ranking/RankingUI.h"

#include <vector>

#include "Core/Views/PageNavigations/PageNavigation.h"
#include "Core/Views/Tabs/TabButton.h"
#include "Core/Views/Tabs/TabContainer.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Dropdown.h"
#include "Presentation/HomePage/Home/League/LeagueTab.h"
#include "Presentation/HomePage/Home/Ranking/RankingListScrollController.h"
#include "Presentation/Widgets/PageFrame.h"
#include "Presentation/ServiceRunners/RetryOrQuit.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/Texts/Strings.h"
#include "Presentation/Theme/Theme.h"
#include "Presentation/Widgets/DropdownMenu.h"
#include "Services/ILeagueService.h"

namespace Palquin::Presentation::HomePage::Home::Ranking {

using Platform::Engine::GameObject;
using Services::Infrastructure::ServiceResponse;
using UserRow = Services::Models::Users::UsersByScoreServiceOutput;
using GroupRow = Services::Models::Groups::GroupsByScoreServiceOutput;

namespace {

// One list request of the page: through the runner with the progress box; rows on
// success, nothing more for an empty answer (404), retry or quit otherwise. `failed`
// runs for every answer without rows, so the list can take its next end again.
template <class Row, class Start, class Rows>
void RunList(ServiceRunners::ServiceRunner& runner, Platform::Engine::Object* owner,
             Applications::IApplicationService* application, Start start, Rows rows, std::function<void()> failed,
             std::function<void()> again) {
    using Output = std::optional<std::vector<Row>>;
    // The callbacks are moved into the reply handler because the answer may come after this
    // function has returned. `runner` is held by reference there, so it has to outlive the call.
    ServiceRunners::RunScreenCall<Output>(
        runner, owner, false, std::move(start),
        [&runner, application, rows = std::move(rows), failed = std::move(failed),
         again = std::move(again)](const ServiceResponse<Output>& r) {
            // A success without output counts as an empty list, so a first page with no rows still
            // replaces what the list held.
            if (r.isSucceeded) return rows(r.output.value_or(std::vector<Row>{}));
            // Runs ahead of the early return below, so the loading guard is cleared for handled
            // and empty answers as well as for those that end in the prompt.
            if (failed) failed();
            if (r.isHandled || Services::IsEmptyResult(r)) return;
            // `again` starts the same request from the beginning, with the modes the page has at
            // that time.
            ServiceRunners::PromptRetryOrQuit(runner, r, application, again);
        });
}

// Which flag a row count at the end of a top list stands for: 50 page 2, 100 page 3, 150 page 4.
int PageFlagOf(int rowCount) {
    switch (rowCount) {
        case 50: return 0;
        case 100: return 1;
        case 150: return 2;
        // A count that is not a full page, such as 73, means the last page came up short and there
        // is nothing after it. 200 lands here too, so a top list ends after its fourth page.
        default: return -1;
    }
}

}  // namespace

void RankingUI::InjectServices(Services::IAccountService& accountService, Services::IUsersService& userService,
                               Services::IStartupService& startupService, Services::IGroupService& groupService,
                               Applications::IApplicationService& applicationService,
                               ServiceRunners::ServiceRunner& serviceRunner, Platform::DI::DiContainer& container) {
    // The page keeps addresses and owns none of the services, so they must live as long as it
    // does.
    _accountService = &accountService;
    _userService = &userService;
    _startupService = &startupService;
    _groupService = &groupService;
    _applicationService = &applicationService;
    _serviceRunner = &serviceRunner;
    // The list controllers get their own parts from the container, which their cells need for the
    // avatar and badge widgets.
    if (UserScrollController) container.Inject(*UserScrollController);
    if (GroupScrollController) container.Inject(*GroupScrollController);
}

void RankingUI::Start() {
    // The option's index is cast straight to the mode, so the options must stay in the order of
    // SubRankViewMode: 0 for the top, 1 for nearby.
    if (Dropdown)
        subscriptions_.push_back(Dropdown->onValueChanged.AddListener(
            [this](int value) { ChooseUserSubRanking(static_cast<SubRankViewMode>(value)); }));
    if (GroupDropdown)
        subscriptions_.push_back(GroupDropdown->onValueChanged.AddListener(
            [this](int value) { ChooseGroupSubRanking(static_cast<SubRankViewMode>(value)); }));
    if (pageNavigationParent)
        subscriptions_.push_back(pageNavigationParent->onPageShowing.Subscribe(
            [this](int index) { PageNavigation_OnPageShowingParent(index); }));
    if (tabContainer) {
        // Subscribed before Initialize, so the handler also hears the initial selection, which it
        // recognises by the flag and ignores.
        subscriptions_.push_back(tabContainer->onSelect.Subscribe(
            [this](bool initial, bool skipped) { UserTabContainer_OnSelect(initial, skipped); }));
        tabContainer->Initialize();
    }
    if (groupTabContainer) {
        subscriptions_.push_back(groupTabContainer->onSelect.Subscribe(
            [this](bool initial, bool skipped) { GroupTabContainer_OnSelect(initial, skipped); }));
        groupTabContainer->Initialize();
    }
    if (subPageTabs) {
        subscriptions_.push_back(subPageTabs->onSelect.Subscribe([this](bool initial, bool) {
            // The initial selection is skipped because the page is opened explicitly further down;
            // acting on both would navigate twice. The tab's index is used as the page index, so
            // tabs and sub-pages must be in the same order.
            if (!initial && pageNavigationParent) pageNavigationParent->NavigateToPage(subPageTabs->selectedIndex());
        }));
        subPageTabs->Initialize();
    }
    // Comes after the subscription to `onPageShowing`, since that event is what starts the first
    // request for the players.
    if (pageNavigationParent) pageNavigationParent->NavigateToPage(UserIndex);
    if (UserScrollController) {
        UserScrollController->onClick = [this](const RankModel& row) { OpenUserRankModel(row); };
        UserScrollController->action = [this](int count) { GetNextUserPage(count); };
    }
    if (GroupScrollController) {
        // Group rows do nothing when pressed, so the handler is empty.
        GroupScrollController->onClick = [](const GroupModel&) {};
        GroupScrollController->action = [this](int count) { GetNextGroupPage(count); };
    }
}

void RankingUI::OnOpen(bool) {
    // OnClose switches the object off, so it has to come back on before the canvas group can show
    // anything. No rows are requested here.
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    if (canvasGroup) {
        canvasGroup->alpha = 1;
        canvasGroup->blocksRaycasts = true;
    }
}

void RankingUI::OnClose() {
    if (canvasGroup) {
        canvasGroup->alpha = 0;
        // Stops the hidden page from taking touches meant for what lies under it.
        canvasGroup->blocksRaycasts = false;
    }
    gameObject()->SetActive(false);
    Page::OnClose();
}

void RankingUI::PageNavigation_OnPageShowingParent(int activePageIndex) {
    // Each time a sub-page is shown its list is loaded afresh from the first page, with the top or
    // nearby choice it was left at.
    if (activePageIndex == UserIndex) ChooseUserSubRanking(UserSubRankViewMode);
    else if (activePageIndex == GroupIndex) ChooseGroupSubRanking(GroupSubRankViewMode);
}

void RankingUI::UserTabContainer_OnSelect(bool initial, bool) {
    // The first selection only reflects how the tabs were built. The first load comes from the
    // page navigation, so answering here would send a second request.
    if (initial || !tabContainer) return;
    switch (tabContainer->selectedIndex()) {
        case ScoreUserSubRankingUIIndex: OpenScoreRanking(); break;
        case LevelUserSubRankingUIIndex: OpenLevelRanking(); break;
        default: break;
    }
}

void RankingUI::GroupTabContainer_OnSelect(bool initial, bool) {
    // Skipped for the same reason as with the player tabs: the group list is loaded when its
    // sub-page is shown.
    if (initial || !groupTabContainer) return;
    switch (groupTabContainer->selectedIndex()) {
        case WinGroupSubRankingUIIndex: OpenGroupWinRanking(); break;
        case ScoreGroupSubRankingUIIndex: OpenGroupScoreRanking(); break;
        default: break;
    }
}

void RankingUI::OpenScoreRanking() {
    // Stored before the request, because GetTopUsers and GetNearUsers read the mode to pick their
    // query. The top / nearby choice is carried over to the new order.
    _userRankViewMode = UserRankViewMode::Score;
    ChooseUserSubRanking(UserSubRankViewMode);
}

void RankingUI::OpenLevelRanking() {
    _userRankViewMode = UserRankViewMode::Level;
    ChooseUserSubRanking(UserSubRankViewMode);
}

void RankingUI::OpenGroupScoreRanking() {
    _groupRankViewMode = GroupRankViewMode::Score;
    ChooseGroupSubRanking(GroupSubRankViewMode);
}

void RankingUI::OpenGroupWinRanking() {
    // Like the player modes, this has to be set first, as the group queries are chosen from it.
    _groupRankViewMode = GroupRankViewMode::Win;
    ChooseGroupSubRanking(GroupSubRankViewMode);
}

void RankingUI::ChooseUserSubRanking(SubRankViewMode subRankViewMode) {
    UserSubRankViewMode = subRankViewMode;
    // Rows of the former mode disappear at once. The list comes back when a reply with rows is
    // handled, so it stays hidden after an empty answer.
    if (UserScrollController) UserScrollController->gameObject()->SetActive(false);
    UserRanking(subRankViewMode, PageIndex::Page1);
}

void RankingUI::ChooseGroupSubRanking(SubRankViewMode subRankViewMode) {
    GroupSubRankViewMode = subRankViewMode;
    if (GroupScrollController) GroupScrollController->gameObject()->SetActive(false);
    GroupRanking(subRankViewMode, PageIndex::Page1);
}

void RankingUI::UserRanking(SubRankViewMode mode, PageIndex page) {
    // Nearby rows come in a single answer, so `page` matters for the top list alone.
    if (mode == SubRankViewMode::NearbyUsers) GetNearUsers();
    else GetTopUsers(page);
}

void RankingUI::GroupRanking(SubRankViewMode mode, PageIndex page) {
    if (mode == SubRankViewMode::NearbyUsers) GetNearGroups();
    else GetTopGroups(page);
}

namespace {

std::vector<RankModel> UserRows(const std::vector<UserRow>& rows, UserRankViewMode mode,
                                const std::function<bool(std::int64_t)>& isMine) {
    // The values are filled by position, so the order must follow the fields of RankModel. The
    // confirmed-question count is 0 here, and `mode` decides whether the cell shows it.
    std::vector<RankModel> out;
    out.reserve(rows.size());
    for (const auto& u : rows)
        out.push_back({u.avatarPartIds, u.displayName, u.donate, isMine(u.userId), u.level, u.rank, u.score, u.userId,
                       0, mode});
    return out;
}

std::vector<GroupModel> GroupRows(const std::vector<GroupRow>& rows, const std::function<bool(std::int64_t)>& isMine) {
    // Filled by position like the player rows. Without an `isMine` test no group is marked as the
    // player's own.
    std::vector<GroupModel> out;
    out.reserve(rows.size());
    for (const auto& g : rows)
        out.push_back({g.badge, g.id, isMine && isMine(g.id), g.memberCount, g.rank, g.title, g.totalScore, g.wins});
    return out;
}

}  // namespace

void RankingUI::GetTopUsers(PageIndex page) {
    if (!_serviceRunner || !_userService) return;
    // Taken once, so the query and the rows built from its reply agree even if the tab changes
    // while the answer is on its way.
    const auto mode = _userRankViewMode;
    // Level has its own query; any other mode goes by score.
    const auto query = mode == UserRankViewMode::Level ? &Services::IUsersService::GetTopUsersByLevel
                                                       : &Services::IUsersService::GetTopUsersByScore;
    RunList<UserRow>(
        *_serviceRunner, this, _applicationService,
        [this, query, page](auto callback) { return (_userService->*query)(page, std::move(callback)); },
        [this, mode, page](const std::vector<UserRow>& reply) {
            auto rows = UserRows(reply, mode, [this](std::int64_t id) { return IsMyUser(id); });
            auto* list = UserScrollController;
            if (!list) return;
            // The first page replaces the rows and later ones are appended. The flags are cleared
            // along with it, so reaching row 50 of the new list can ask for page 2 again.
            if (page == PageIndex::Page1) {
                userPages_ = {};
                // Undoes the hiding done by ChooseUserSubRanking.
                list->gameObject()->SetActive(true);
                list->SetData(std::move(rows));
            } else {
                // AddData also clears the loading guard, so the next end of the list can be
                // reported.
                list->AddData(std::move(rows));
            }
        },
        [this] {
            if (UserScrollController) UserScrollController->ClearLoadingGuard();
        },
        [this, page] { GetTopUsers(page); });
}

void RankingUI::GetNearUsers() {
    if (!_serviceRunner || !_userService) return;
    const auto mode = _userRankViewMode;
    const auto query = mode == UserRankViewMode::Level ? &Services::IUsersService::GetNearbyUsersByLevel
                                                       : &Services::IUsersService::GetNearbyUsersByScore;
    RunList<UserRow>(
        *_serviceRunner, this, _applicationService,
        [this, query](auto callback) { return (_userService->*query)(std::move(callback)); },
        [this, mode](const std::vector<UserRow>& reply) {
            auto rows = UserRows(reply, mode, [this](std::int64_t id) { return IsMyUser(id); });
            auto* list = UserScrollController;
            if (!list) return;
            list->gameObject()->SetActive(true);
            // Looked for before the rows are moved into the list, as the vector can't be relied on
            // afterwards. The first match ends the search.
            int own = -1;
            for (std::size_t i = 0; i < rows.size() && own < 0; ++i)
                if (rows[i].IsMyUser) own = static_cast<int>(i);
            list->SetData(std::move(rows));
            // Follows SetData because JumpTo checks the index against the new rows. When the
            // player is not among them `own` is still -1, and JumpTo ignores it, leaving the list
            // at its top.
            list->JumpTo(own);
        },
        [this] {
            if (UserScrollController) UserScrollController->ClearLoadingGuard();
        },
        [this] { GetNearUsers(); });
}

void RankingUI::GetTopGroups(PageIndex page) {
    if (!_serviceRunner || !_groupService) return;
    // The fallback differs from the player side: a mode other than Score goes by wins.
    const auto query = _groupRankViewMode == GroupRankViewMode::Score ? &Services::IGroupService::GetTopGroupsByScore
                                                                      : &Services::IGroupService::GetTopGroupsByWin;
    RunList<GroupRow>(
        *_serviceRunner, this, _applicationService,
        [this, query, page](auto callback) { return (_groupService->*query)(page, std::move(callback)); },
        [this, page](const std::vector<GroupRow>& reply) {
            // The top lists do not mark the player's group.
            auto rows = GroupRows(reply, nullptr);
            auto* list = GroupScrollController;
            if (!list) return;
            // Same rule as for players: page 1 starts the list over and forgets which pages were
            // asked for, while a later page is added below the rows already there.
            if (page == PageIndex::Page1) {
                groupPages_ = {};
                list->gameObject()->SetActive(true);
                list->SetData(std::move(rows));
            } else {
                list->AddData(std::move(rows));
            }
        },
        [this] {
            if (GroupScrollController) GroupScrollController->ClearLoadingGuard();
        },
        [this, page] { GetTopGroups(page); });
}

void RankingUI::GetNearGroups() {
    if (!_serviceRunner || !_groupService) return;
    const auto query = _groupRankViewMode == GroupRankViewMode::Score ? &Services::IGroupService::GetNearbyGroupsByScore
                                                                      : &Services::IGroupService::GetNearbyGroupsByWin;
    RunList<GroupRow>(
        *_serviceRunner, this, _applicationService,
        [this, query](auto callback) { return (_groupService->*query)(std::move(callback)); },
        [this](const std::vector<GroupRow>& reply) {
            // Unlike the top lists, the nearby list marks the player's group, since that row is
            // the one to jump to.
            auto rows = GroupRows(reply, [this](std::int64_t id) { return IsMyGroup(id); });
            auto* list = GroupScrollController;
            if (!list) return;
            list->gameObject()->SetActive(true);
            int own = -1;
            for (std::size_t i = 0; i < rows.size() && own < 0; ++i)
                if (rows[i].IsMyGroup) own = static_cast<int>(i);
            list->SetData(std::move(rows));
            list->JumpTo(own);
        },
        [this] {
            if (GroupScrollController) GroupScrollController->ClearLoadingGuard();
        },
        [this] { GetNearGroups(); });
}

void RankingUI::GetNextUserPage(int dataIndex) {
    // A nearby list is forced to -1, because its row count could happen to be 50 and would then
    // look like a full first page.
    const int flag = UserSubRankViewMode == SubRankViewMode::TopUsers ? PageFlagOf(dataIndex) : -1;
    if (flag < 0 || userPages_[static_cast<std::size_t>(flag)]) {
        // Nothing asked for: the list takes its next end again.
        if (UserScrollController) UserScrollController->ClearLoadingGuard();
        return;
    }
    // Marked before the request starts, so a second report at the same count is turned away above.
    userPages_[static_cast<std::size_t>(flag)] = true;
    // With 50 rows the flag is 0 and page 2 is requested; with 100 rows it is 1 and page 3
    // follows.
    GetTopUsers(static_cast<PageIndex>(flag + 2));
}

void RankingUI::GetNextGroupPage(int dataIndex) {
    const int flag = GroupSubRankViewMode == SubRankViewMode::TopUsers ? PageFlagOf(dataIndex) : -1;
    if (flag < 0 || groupPages_[static_cast<std::size_t>(flag)]) {
        if (GroupScrollController) GroupScrollController->ClearLoadingGuard();
        return;
    }
    // Groups have flags of their own, so paging through the players does not use up the group
    // pages.
    groupPages_[static_cast<std::size_t>(flag)] = true;
    GetTopGroups(static_cast<PageIndex>(flag + 2));
}

bool RankingUI::IsMyUser(std::int64_t userId) const {
    // False as long as no account service has been injected, so no row is then taken for the
    // player's own.
    return _accountService && userId == _accountService->userId();
}

bool RankingUI::IsMyGroup(std::int64_t groupId) const {
    // The game data, the account details and the group id can each be missing. Any gap gives
    // false, as for a player who belongs to no group.
    const auto& data = _startupService ? _startupService->gameData() : nullptr;
    const auto& details = data ? data->accountDetails : nullptr;
    return details && details->groupId && *details->groupId == groupId;
}

void RankingUI::OpenUserRankModel(const RankModel& rankModel) {
    // A press on the player's own row opens no dialog and makes no sound.
    if (IsMyUser(rankModel.UserId)) return;
    if (links_.openUserDialogBox)
        links_.openUserDialogBox(Texts::Strings::UserDialogBoxTitle, rankModel.UserId, rankModel.DisplayName,
                          rankModel.AvatarPartIds, rankModel.Level, rankModel.Score, 15);
    PlayShellSound(playSound, Texts::Strings::AudioClick);
}

// ---- the tree

namespace {

// What BuildSubPage hands back to RankingUI::Build for wiring. The pointers refer to objects in
// the tree and own nothing.
template <class List>
struct SubPage {
    GameObject* root;
    Core::Views::Tabs::TabContainer* tabs;
    List* list;
    Platform::UI::Dropdown* dropdown;
};

// A sub-page: its ordering tabs (the second selected first), the list area below,
// and the top / nearby drop-down laid over them last, so its list opens on top.
template <class List>
SubPage<List> BuildSubPage(GameObject* parent, const char* name, const char* first, const char* second) {
    using namespace Theme;
    auto* root = GameObject::Create(name, parent);
    Stretch(*root);
    AddPageCanvas(*root);  // the navigation switches the sub-page that is left off by its canvas
    const float row = Size::buttonHeight - Spacing::small;
    auto* strip = MakePanel("Tabs", root, Color::clear());
    // One row height and a small gap down, which leaves the top line free for the drop-down placed
    // further below.
    PlaceTop(*strip, row, row + Spacing::small);
    strip->rectTransform().sizeDelta.x = -2 * Spacing::page;
    std::vector<Core::Views::Tabs::TabButton*> tabs{League::MakeLeagueTab(strip, "FirstTab", first, 0, 2),
                                                    League::MakeLeagueTab(strip, "SecondTab", second, 1, 2)};
    // Not initialised here, so that Start can subscribe to `onSelect` first and then call
    // Initialize itself.
    auto* container = strip->AddComponent<Core::Views::Tabs::TabContainer>(tabs, tabs[1], /*autoInitialize=*/false);
    auto* area = GameObject::Create("Rows", root);
    // Starts below two lines, the drop-down and the tabs, each a row plus a small gap. With a
    // button height of 100 and a gap of 10, a row is 90 and the list begins at 200.
    PlaceBetween(*area, 2 * (row + Spacing::small), Spacing::small);
    auto* list = List::Build(area);
    // Top first, nearby second: the index of an entry is read as a SubRankViewMode.
    auto* dropdown = Widgets::MakeDropdownMenu("Dropdown", root, {"برترین‌ها", "اطراف من"});
    auto* face = dropdown->gameObject();
    PlaceTop(*face, row, 0);
    // Narrower than the tab strip by one button width.
    face->rectTransform().sizeDelta.x = -2 * Spacing::page - Size::buttonWidth;
    return {root, container, list, dropdown};
}

}  // namespace

RankingUI* RankingUI::Build(GameObject* parent, Links links) {
    using namespace Theme;
    const auto frame = Widgets::MakePageFrame(parent, "RankingUI", "PageTitle", "رتبه‌ها");
    auto* root = frame.root;
    const float row = Size::buttonHeight - Spacing::small;
    const float subTop = frame.top + Size::buttonHeight - Spacing::small;

    auto* strip = MakePanel("SubPages", root, Color::clear());
    PlaceTop(*strip, row, subTop);
    strip->rectTransform().sizeDelta.x = -2 * Spacing::page;
    std::vector<Core::Views::Tabs::TabButton*> subTabs{League::MakeLeagueTab(strip, "UsersTab", "بازیکنان", 0, 2),
                                                       League::MakeLeagueTab(strip, "GroupsTab", "گروه‌ها", 1, 2)};
    // The players' tab starts selected, in line with the sub-page that Start navigates to.
    auto* subPageTabs = strip->AddComponent<Core::Views::Tabs::TabContainer>(subTabs, subTabs[0], false);

    auto* pages = GameObject::Create("Pages", root);
    PlaceBetween(*pages, subTop + row + Spacing::medium, 0);
    // The labels must keep the order of the tab index constants used in the select handlers. The
    // second tab starts selected without a handler acting on it, so it has to agree with the mode
    // the page starts in: score here, wins for the groups.
    const auto users = BuildSubPage<UserRankingListScrollController>(pages, "Users", "سطح", "امتیاز");
    const auto groups = BuildSubPage<GroupRankingListScrollController>(pages, "Groups", "امتیاز", "برد");
    // Both sub-pages begin switched off, and Start then asks the navigation for the players' one.
    users.root->SetActive(false);
    groups.root->SetActive(false);
    // The order of the roots gives the page indices that the sub-page tabs and
    // PageNavigation_OnPageShowingParent rely on.
    auto* navigation =
        pages->AddComponent<Core::Views::PageNavigations::PageNavigation>(std::vector<GameObject*>{users.root, groups.root});

    // Added once the whole tree exists, so every pointer below can be filled in straight away.
    // Start skips whatever is null, so a widget left out here would simply never respond.
    auto* page = root->AddComponent<RankingUI>();
    page->links_ = std::move(links);
    page->Dropdown = users.dropdown;
    page->GroupDropdown = groups.dropdown;
    page->GroupScrollController = groups.list;
    page->groupTabContainer = groups.tabs;
    page->pageNavigationParent = navigation;
    page->subPageTabs = subPageTabs;
    page->tabContainer = users.tabs;
    page->UserScrollController = users.list;
    page->canvasGroup = frame.group;
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Home::Ranking
