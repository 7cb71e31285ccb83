#pragma once

// The league of one record-game category: tabs for the daily, weekly and
// monthly league, each with its current period (page 1) and the three before
// it (pages 2 to 4) behind two buttons, the countdown of the current period,
// the player's own row, and the league rules with their prizes in the
// header's help balloon.
//
//   leagueUI->SetData(category);     // before it first opens
//   leagueUI->Open(categoryPage);    // page 1 of the selected tab is asked for
//
// Every request empties the list first; HTTP 404 is an empty league shown
// without a message, other failures offer retry or quit. Requests queue on
// the service runner, so the later reply wins. Main thread only.

#include <optional>
#include <string>
#include <utility>

#include "Core/Page/Page.h"
#include "Domain/Enums/AccountEnums.h"
#include "Platform/DI/DiContainer.h"
#include "Platform/Engine/Event.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/HomePage/Home/League/LeagueModel.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Services/IAccountService.h"
#include "Services/ILeagueService.h"
#include "Services/IStartupService.h"
#include "Services/Models/RecordGame/RecordGameServiceModels.h"

namespace Palquin::Platform::UI {
class Button;
class CanvasGroup;
class Text;
}  // namespace Palquin::Platform::UI

namespace Palquin::Core::Views::Tabs {
class TabContainer;
}

namespace Palquin::Presentation::HomePage::Header {
class Header;
}

namespace Palquin::Presentation::HomePage::Home::League {

class LeagueItemView;
class LeagueScrollController;
class LeagueTimer;

class RecordGameLeagueUI : public Core::Page::Page {
public:
    PALQUIN_PAGE_NAME(RecordGameLeagueUI)
    using PageIndex = Domain::Enums::PageIndex;
    using Category = Services::Models::RecordGame::GetCategoriesServiceOutput;

    Platform::UI::Button* backButton = nullptr;  // one period further back
    Platform::UI::Button* nextButton = nullptr;  // one period towards the present
    LeagueScrollController* leagueScrollController = nullptr;
    LeagueTimer* leagueTimer = nullptr;
    LeagueItemView* selfLeagueItemView = nullptr;
    Core::Views::Tabs::TabContainer* tabContainer = nullptr;  // 0 daily, 1 weekly, 2 monthly
    Platform::UI::Text* title = nullptr;                      // which past period is shown
    Platform::UI::Text* pageTitle = nullptr;                  // the category
    Platform::UI::CanvasGroup* canvasGroup = nullptr;
    // The shell's header; the home page's when not set.
    Header::Header* header = nullptr;
    std::function<void(const std::string&)> playSound;

    static constexpr const char* helpTitle = "لیگ";
    static const char* const helpMessage;

    void InjectServices(Services::IAccountService& accountService, Applications::IApplicationService& applicationService,
                        ServiceRunners::ServiceRunner& serviceRunner, Platform::DI::DiContainer& diContainer,
                        Services::ILeagueService& leagueService, Services::IStartupService& startupService);

    const std::optional<Category>& data() const { return _data; }
    void SetData(const Category& category);

    void OnOpen(bool initial) override;
    void UserTabContainer_OnSelect(bool initial, bool transitionSkipped);
    void GetTopUsers(LeagueType leagueType, PageIndex page);
    void GetDailyTopUsers(LeagueType leagueType, PageIndex page);
    void GetWeeklyTopUsers(LeagueType leagueType, PageIndex page);
    void GetMonthlyTopUsers(LeagueType leagueType, PageIndex page);
    void BackHistory();
    void NextHistory();
    void CheckButton();
    void ShowTitle();
    void ResetValues();
    void OpenUserRankModel(const LeagueModel& rankModel);
    bool IsMyUser(std::int64_t userId) const;
    void OnHelpButtonClick();
    // The help text with the nine league prizes of the game data.
    std::string HelpText() const;

    LeagueType leagueType() const { return _leagueType; }
    PageIndex pageIndex() const { return _pageIndex; }

    // What a row of another player opens: that player's card. The scene passes
    // it to Build; without it such a row does nothing.
    struct Links {
        OpenUserDialogBox openUserDialogBox{};
    };
    // The page under `parent` (inactive), with its tabs, list, own row and countdown.
    static RecordGameLeagueUI* Build(Platform::Engine::GameObject* parent, Links links);

protected:
    void Start() override;
    void OnClose() override;

private:
    Links links_;
    using Query = Platform::Engine::Routine (Services::ILeagueService::*)(std::optional<std::int32_t>, PageIndex,
                                                                         Services::ILeagueService::Users);
    void Request(LeagueType leagueType, PageIndex page, Query query, bool retryThroughReset);
    void LoadSelectedTab();
    Header::Header* ActiveHeader() const;
    void Play(const std::string& sound) const;

    Services::IAccountService* _accountService = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Services::IStartupService* _startupService = nullptr;
    Services::ILeagueService* _leagueService = nullptr;
    LeagueType _leagueType = LeagueType::Daily;
    PageIndex _pageIndex = PageIndex::Page1;
    std::optional<Category> _data;
    Platform::Engine::Subscription tabSelect_;
    Platform::Engine::Subscription help_;
    Platform::Engine::Subscription back_;
    Platform::Engine::Subscription next_;
};

}  // namespace Palquin::Presentation::HomePage::Home::League
