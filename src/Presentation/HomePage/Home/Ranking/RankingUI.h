#pragma once

// The ranking page of the home list: players (sub-page 0) ranked by level or
// by score, and groups (sub-page 1) ranked by score or by wins; on each a
// drop-down chooses the top of the ranking (page 1, then pages 2 to 4 of 50
// rows appended as the list is scrolled to its end) or the rows around the
// player or the player's group (the list jumps to the own row). Tapping
// someone else's row brings up the user card; tapping a group row does nothing.
//
//   auto* page = RankingUI::Build(homeTab);
//   container.Inject(*page);
//   page->Open(gameMenu);
//
// Each list keeps its own record of the pages asked for. A list whose end
// asks for nothing, or whose request failed, takes its next end again.
// HTTP 404 is an empty answer; other failures offer retry or quit. Leaving
// and reopening the page reloads nothing. Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "Core/Page/Page.h"
#include "Domain/Enums/AccountEnums.h"
#include "Platform/DI/DiContainer.h"
#include "Platform/Engine/Event.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/HomePage/Home/League/LeagueModel.h"
#include "Presentation/HomePage/Home/Ranking/RankingModels.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Services/IAccountService.h"
#include "Services/IGroupService.h"
#include "Services/IStartupService.h"
#include "Services/IUsersService.h"

namespace Palquin::Platform::UI {
class CanvasGroup;
class Dropdown;
}  // namespace Palquin::Platform::UI

namespace Palquin::Core::Views::Tabs {
class TabContainer;
}
namespace Palquin::Core::Views::PageNavigations {
class PageNavigation;
}

namespace Palquin::Presentation::HomePage::Home::Ranking {

class UserRankingListScrollController;
class GroupRankingListScrollController;

class RankingUI : public Core::Page::Page {
public:
    PALQUIN_PAGE_NAME(RankingUI)
    using PageIndex = Domain::Enums::PageIndex;
    static constexpr int UserIndex = 0;
    static constexpr int GroupIndex = 1;
    static constexpr int LevelUserSubRankingUIIndex = 0;
    static constexpr int ScoreUserSubRankingUIIndex = 1;
    static constexpr int ScoreGroupSubRankingUIIndex = 0;
    static constexpr int WinGroupSubRankingUIIndex = 1;

    Platform::UI::Dropdown* Dropdown = nullptr;       // players: 0 top, 1 nearby
    Platform::UI::Dropdown* GroupDropdown = nullptr;  // groups: 0 top, 1 nearby
    GroupRankingListScrollController* GroupScrollController = nullptr;
    SubRankViewMode GroupSubRankViewMode = SubRankViewMode::TopUsers;
    Core::Views::Tabs::TabContainer* groupTabContainer = nullptr;
    Core::Views::PageNavigations::PageNavigation* pageNavigationParent = nullptr;
    Core::Views::Tabs::TabContainer* subPageTabs = nullptr;  // switches the two sub-pages
    Core::Views::Tabs::TabContainer* tabContainer = nullptr;  // players: 0 by level, 1 by score
    UserRankingListScrollController* UserScrollController = nullptr;
    SubRankViewMode UserSubRankViewMode = SubRankViewMode::TopUsers;
    Platform::UI::CanvasGroup* canvasGroup = nullptr;
    std::function<void(const std::string&)> playSound;

    void InjectServices(Services::IAccountService& accountService, Services::IUsersService& userService,
                        Services::IStartupService& startupService, Services::IGroupService& groupService,
                        Applications::IApplicationService& applicationService,
                        ServiceRunners::ServiceRunner& serviceRunner, Platform::DI::DiContainer& container);

    void OnOpen(bool initial) override;
    void PageNavigation_OnPageShowingParent(int activePageIndex);
    void UserTabContainer_OnSelect(bool initial, bool transitionSkipped);
    void GroupTabContainer_OnSelect(bool initial, bool transitionSkipped);
    void OpenScoreRanking();
    void OpenLevelRanking();
    void OpenGroupScoreRanking();
    void OpenGroupWinRanking();
    void ChooseUserSubRanking(SubRankViewMode subRankViewMode);
    void ChooseGroupSubRanking(SubRankViewMode subRankViewMode);
    void GetNextUserPage(int dataIndex);
    void GetNextGroupPage(int dataIndex);
    void OpenUserRankModel(const RankModel& rankModel);
    bool IsMyUser(std::int64_t userId) const;
    bool IsMyGroup(std::int64_t groupId) const;

    UserRankViewMode userRankViewMode() const { return _userRankViewMode; }
    GroupRankViewMode groupRankViewMode() const { return _groupRankViewMode; }

    // What a row of another player opens: that player's card. The scene passes
    // it to Build; without it such a row does nothing.
    struct Links {
        League::OpenUserDialogBox openUserDialogBox{};
    };
    // The page under `parent` (inactive), with both sub-pages.
    static RankingUI* Build(Platform::Engine::GameObject* parent, Links links);

protected:
    void Start() override;
    void OnClose() override;

private:
    Links links_;
    void UserRanking(SubRankViewMode mode, PageIndex page);
    void GroupRanking(SubRankViewMode mode, PageIndex page);
    void GetTopUsers(PageIndex page);
    void GetNearUsers();
    void GetTopGroups(PageIndex page);
    void GetNearGroups();

    Services::IAccountService* _accountService = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;
    Services::IGroupService* _groupService = nullptr;
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Services::IStartupService* _startupService = nullptr;
    Services::IUsersService* _userService = nullptr;
    GroupRankViewMode _groupRankViewMode = GroupRankViewMode::Win;
    UserRankViewMode _userRankViewMode = UserRankViewMode::Score;
    // Pages 2, 3 and 4 of the top list asked for since its last page 1, per list.
    std::array<bool, 3> userPages_{};
    std::array<bool, 3> groupPages_{};
    std::vector<Platform::Engine::Subscription> subscriptions_;
};

}  // namespace Palquin::Presentation::HomePage::Home::Ranking
