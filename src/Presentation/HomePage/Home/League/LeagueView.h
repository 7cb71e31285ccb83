#pragma once

// One player league inside the league page: tabs for its periods, the table of
// the current period (page 1) or one of the three before it (pages 2 to 4)
// behind the next and back buttons, the period's title, the countdown of the
// current period and the player's own row below the table. `RankLeague` (the
// ranked-match league: day, week, month) and `RealtimeLeague` (the real-time
// league: day, week, month, season) differ only in their queries and titles.
//
//   view->OnOpen();    // canvas on, page 1 of the selected period asked for
//   view->OnClose();   // canvas off; rows, title and countdown stay
//
// A reply fills the table in the server's order; the own row is filled with
// the same mapping as the table's rows. HTTP 404 is an empty answer: nothing
// changes. Other failures offer retry or quit. The page index follows a reply,
// never a request. Main thread only; owned by its page.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "Domain/Enums/AccountEnums.h"
#include "Platform/DI/DiContainer.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/HomePage/Home/League/LeagueModel.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Services/IAccountService.h"
#include "Services/ILeagueService.h"
#include "Services/IStartupService.h"

namespace Palquin::Platform::UI {
class Button;
class CanvasGroup;
class Text;
}  // namespace Palquin::Platform::UI

namespace Palquin::Core::Views::Tabs {
class TabContainer;
}

namespace Palquin::Presentation::HomePage::Home::League {

class LeagueItemView;
class LeagueScrollController;
class LeagueTimer;

// A league reply's row as a table row; `isMyUser` as the caller decides it.
LeagueModel ToLeagueModel(const Services::Models::Leagues::LeagueServiceOutput::UserServiceOutput& row, bool isMyUser);
// Fills an own-row cell from the row, as the table fills its cells.
void SetLeagueRow(LeagueItemView& view, const LeagueModel& row);

class LeagueView : public Platform::Engine::Component {
public:
    using PageIndex = Domain::Enums::PageIndex;
    using Query = Platform::Engine::Routine (Services::ILeagueService::*)(PageIndex, Services::ILeagueService::Users);

    // One period of the league: its query, and whether a retry of it clears the view first.
    struct Period {
        LeagueType type;
        Query query;
        bool retryThroughReset;
        const char* titles[4];  // page 1 to 4
    };

    Platform::UI::Button* backButton = nullptr;  // one period older
    LeagueScrollController* leagueScrollController = nullptr;
    LeagueTimer* leagueTimer = nullptr;
    Platform::UI::Button* nextButton = nullptr;  // one period newer
    LeagueItemView* selfLeagueItemView = nullptr;
    Core::Views::Tabs::TabContainer* tabContainer = nullptr;  // the tab index is the league type
    Platform::UI::Text* title = nullptr;
    Platform::UI::CanvasGroup* canvasGroup = nullptr;  // the view's own canvas
    OpenUserDialogBox openUserDialogBox;
    std::function<void(const std::string&)> playSound;

    void InjectServices(Services::IAccountService& accountService, Applications::IApplicationService& applicationService,
                        ServiceRunners::ServiceRunner& serviceRunner, Platform::DI::DiContainer& container,
                        Services::ILeagueService& leagueService, Services::IStartupService& startupService);

    void OnOpen();
    void OnClose();
    void UserTabContainer_OnSelect(bool initial, bool transitionSkipped);
    void GetTopUsers(LeagueType leagueType, PageIndex page);
    void NextHistory();
    void BackHistory();
    void ResetValues();
    void CheckButton();
    void ShowTitle();
    bool IsMyUser(std::int64_t userId) const;
    void OpenUserRankModel(const LeagueModel& rankModel);

    LeagueType leagueType() const { return _leagueType; }
    PageIndex pageIndex() const { return _pageIndex; }
    bool isShown() const;

protected:
    explicit LeagueView(std::span<const Period> periods) : periods_(periods) {}
    void Start() override;

    // Builds the view's tree on `object` with one period tab per caption.
    static void BuildTree(LeagueView& view, Platform::Engine::GameObject* object,
                          std::span<const char* const> tabCaptions);

private:
    const Period* PeriodOf(LeagueType type) const;
    void Request(const Period& period, PageIndex page);
    void InitializeLeagueList();
    void RegisterOnClick();

    std::span<const Period> periods_;
    Services::IAccountService* _accountService = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Services::ILeagueService* _leagueService = nullptr;
    LeagueType _leagueType = LeagueType::Daily;
    PageIndex _pageIndex = PageIndex::Page1;
    Platform::Engine::Subscription tabSelect_;
    Platform::Engine::Subscription back_;
    Platform::Engine::Subscription next_;
};

// The ranked-match league: day, week and month.
class RankLeague : public LeagueView {
public:
    RankLeague();
    static RankLeague* Build(Platform::Engine::GameObject* parent);
};

// The league of the real-time mini-game competitions: day, week, month and season.
class RealtimeLeague : public LeagueView {
public:
    RealtimeLeague();
    static RealtimeLeague* Build(Platform::Engine::GameObject* parent);
};

}  // namespace Palquin::Presentation::HomePage::Home::League
