#pragma once

// The statistics tab of the home page: the game history (inner page 0) and
// the player's own statistics (inner page 1) behind a tab bar. Showing an
// inner page refreshes it (each page decides whether to load again); showing
// the whole tab again refreshes the inner page on show once the tab bar is set up.
//
//   auto* tab = StatisticsUI::Build(tabPage, {.openUserDialogBox = openCard});   // on the shell's tab page
//   container.Inject(*tab);
//
// The tab is the root page of its own stack. Main thread only; owned by the home scene.

#include <functional>
#include <string>
#include <vector>

#include "Core/Page/Page.h"
#include "Platform/DI/DiContainer.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Messages.h"
#include "Presentation/HomePage/Home/League/LeagueModel.h"

namespace Palquin::Core::Views::Tabs {
class TabContainer;
}
namespace Palquin::Core::Views::PageNavigations {
class PageNavigation;
}

namespace Palquin::Presentation::HomePage::Statistics {

namespace History {
class HistoryUI;
}
namespace Stats {
class StatsUI;
}

class StatisticsUI : public Core::Page::Page {
public:
    PALQUIN_PAGE_NAME(StatisticsUI)
    static constexpr int HISTORY_INDEX = 0;
    static constexpr int STATS_INDEX = 1;
    static constexpr const char* logPrefix = "StatisticsUI";

    Core::Views::PageNavigations::PageNavigation* pageNavigation = nullptr;
    Core::Views::Tabs::TabContainer* tabContainer = nullptr;
    History::HistoryUI* historyUI = nullptr;
    Stats::StatsUI* statsUI = nullptr;

    static void DeclareMessages(Platform::Engine::MessageTable& t);

    void InjectServices(Platform::DI::DiContainer& container);

    bool isHistoryUIActive() const;
    bool isStatsUIActive() const;
    void TabContainer_OnSelect(bool initial, bool transitionSkipped);
    void InnerPageNavigation_OnPageShowing(int activePageIndex);
    void PageNavigation_OnPageShowing();
    void PageNavigation_OnPageShowed();
    void PageNavigation_OnPageHide() {}

    void OnOpen(bool) override {}
    void CloseQuery() override;

    // What a history row's other player opens: that player's card.
    struct Links {
        Home::League::OpenUserDialogBox openUserDialogBox{};
    };
    // The tab's tree on the shell's tab page `object`, with its links.
    static StatisticsUI* Build(Platform::Engine::GameObject* object, Links links);

protected:
    void Start() override;
    void OnClose() override;

private:
    bool _wasTabContainerInitialized = false;
    std::vector<Platform::Engine::Subscription> subscriptions_;
};

}  // namespace Palquin::Presentation::HomePage::Statistics
