#include "Presentation/HomePage/Statistics/StatisticsUI.h"

#include <utility>

#include "Core/Logs/LoggerWrapper.h"
#include "Core/Page/PageStack.h"
#include "Core/Views/PageNavigations/PageNavigation.h"
#include "Core/Views/Tabs/TabButton.h"
#include "Core/Views/Tabs/TabContainer.h"
#include "Platform/Engine/GameObject.h"
#include "Presentation/HomePage/Home/League/LeagueTab.h"
#include "Presentation/HomePage/Statistics/History/HistoryUI.h"
#include "Presentation/HomePage/Statistics/Stats/StatsUI.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/Theme/Theme.h"
#include "Services/IAccountService.h"
#include "Services/IUsersService.h"

namespace Palquin::Presentation::HomePage::Statistics {

using Platform::Engine::GameObject;

void StatisticsUI::DeclareMessages(Platform::Engine::MessageTable& t) {
    Page::DeclareMessages(t);
    t.Add("PageNavigation_OnPageShowing", &StatisticsUI::PageNavigation_OnPageShowing);
    t.Add("PageNavigation_OnPageShowed", &StatisticsUI::PageNavigation_OnPageShowed);
    t.Add("PageNavigation_OnPageHide", &StatisticsUI::PageNavigation_OnPageHide);
}

void StatisticsUI::InjectServices(Platform::DI::DiContainer& container) {
    if (historyUI) container.Inject(*historyUI);
    if (statsUI) container.Inject(*statsUI);
}

bool StatisticsUI::isHistoryUIActive() const {
    return pageNavigation && pageNavigation->activePageIndex() == HISTORY_INDEX;
}

bool StatisticsUI::isStatsUIActive() const {
    return pageNavigation && pageNavigation->activePageIndex() == STATS_INDEX;
}

void StatisticsUI::Start() {
    if (pageNavigation)
        subscriptions_.push_back(
            pageNavigation->onPageShowing.Subscribe([this](int index) { InnerPageNavigation_OnPageShowing(index); }));
    if (tabContainer) {
        subscriptions_.push_back(tabContainer->onSelect.Subscribe(
            [this](bool initial, bool skipped) { TabContainer_OnSelect(initial, skipped); }));
        tabContainer->Initialize();
    }
    Open(nullptr);
}

void StatisticsUI::TabContainer_OnSelect(bool, bool) {
    if (pageNavigation && tabContainer && tabContainer->selectedIndex() >= 0)
        pageNavigation->NavigateToPage(tabContainer->selectedIndex());
}

void StatisticsUI::InnerPageNavigation_OnPageShowing(int activePageIndex) {
    if (activePageIndex == STATS_INDEX && statsUI) statsUI->ShowCurrentUserProfile();
    else if (activePageIndex == HISTORY_INDEX && historyUI) historyUI->OnActivate();
}

void StatisticsUI::PageNavigation_OnPageShowing() {
    _wasTabContainerInitialized = tabContainer && tabContainer->initialized();
}

void StatisticsUI::PageNavigation_OnPageShowed() {
    if (_wasTabContainerInitialized && pageNavigation)
        InnerPageNavigation_OnPageShowing(pageNavigation->activePageIndex());
}

void StatisticsUI::CloseQuery() {
    auto* s = stack();
    if (!s || s->depth() == 0 || s->Peek() == this) {
        Page::CloseQuery();
        return;
    }
    s->Peek()->Close();
}

void StatisticsUI::OnClose() {
    Core::Logs::LoggerWrapper(logPrefix, false).i("Closing");
    Page::OnClose();
}

StatisticsUI* StatisticsUI::Build(GameObject* object, Links links) {
    using namespace Theme;
    const float row = Size::buttonHeight - Spacing::small;
    const float top = Styles::header.height + Spacing::small;
    auto* strip = MakePanel("Tabs", object, Color::clear());
    PlaceTop(*strip, row, top);
    strip->rectTransform().sizeDelta.x = -2 * Spacing::page;
    std::vector<Core::Views::Tabs::TabButton*> tabs{Home::League::MakeLeagueTab(strip, "HistoryTab", "تاریخچه", 0, 2),
                                                    Home::League::MakeLeagueTab(strip, "StatsTab", "آمار من", 1, 2)};
    auto* tabContainer = strip->AddComponent<Core::Views::Tabs::TabContainer>(tabs, tabs[STATS_INDEX], false);

    auto* pages = GameObject::Create("Pages", object);
    PlaceBetween(*pages, top + row + Spacing::medium, Size::bottomBarHeight + Spacing::small);
    auto* history = GameObject::Create("History", pages);
    Stretch(*history);
    AddPageCanvas(*history);
    auto* stats = GameObject::Create("Stats", pages);
    Stretch(*stats);
    AddPageCanvas(*stats);
    auto* historyUI = History::HistoryUI::Build(history);
    historyUI->openUserDialogBox = std::move(links.openUserDialogBox);
    auto* statsUI = Stats::StatsUI::Build(stats);
    auto* navigation =
        pages->AddComponent<Core::Views::PageNavigations::PageNavigation>(std::vector<GameObject*>{history, stats});

    auto* page = object->AddComponent<StatisticsUI>();
    page->pageNavigation = navigation;
    page->tabContainer = tabContainer;
    page->historyUI = historyUI;
    page->statsUI = statsUI;
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Statistics
