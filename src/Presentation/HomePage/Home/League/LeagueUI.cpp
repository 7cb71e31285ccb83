#include "Presentation/HomePage/Home/League/LeagueUI.h"

#include <utility>

#include <fmt/format.h>

#include "Core/Views/Tabs/TabButton.h"
#include "Core/Views/Tabs/TabContainer.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/CanvasGroup.h"
#include "Presentation/HomePage/Header/Header.h"
#include "Presentation/HomePage/HomePageUI.h"
#include "Presentation/HomePage/Home/League/LeagueTab.h"
#include "Presentation/HomePage/Home/League/LeagueView.h"
#include "Presentation/Widgets/PageFrame.h"
#include "Presentation/Texts/Strings.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::League {

using Platform::Engine::GameObject;
namespace Strings = Texts::Strings;

void LeagueUI::InjectServices(Services::IStartupService& startupService, Platform::DI::DiContainer& container) {
    _startupService = &startupService;
    if (rankLeague) container.Inject(static_cast<LeagueView&>(*rankLeague));
    if (realtimeLeague) container.Inject(static_cast<LeagueView&>(*realtimeLeague));
}

void LeagueUI::SetPlaySound(const std::function<void(const std::string&)>& play) {
    playSound_ = play;
    if (rankLeague) rankLeague->playSound = play;
    if (realtimeLeague) realtimeLeague->playSound = play;
}

void LeagueUI::Start() {
    if (!tabContainer) return;
    tabSelect_ = tabContainer->onSelect.Subscribe(
        [this](bool initial, bool skipped) { UserTabContainer_OnSelect(initial, skipped); });
    tabContainer->Initialize();
}

void LeagueUI::UserTabContainer_OnSelect(bool, bool) {
    switch (tabContainer ? tabContainer->selectedIndex() : -1) {
        case realtimeLeagueIndex:
            if (rankLeague) rankLeague->OnClose();
            if (realtimeLeague) realtimeLeague->OnOpen();
            break;
        case rankLeagueIndex:
            if (rankLeague) rankLeague->OnOpen();
            if (realtimeLeague) realtimeLeague->OnClose();
            break;
        default: break;
    }
}

void LeagueUI::OnOpen(bool) {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    if (canvasGroup) {
        canvasGroup->alpha = 1;
        canvasGroup->blocksRaycasts = true;
    }
    if (auto* h = ActiveHeader()) help_ = h->onHelpButtonClick.Subscribe([this] { OnHelpButtonClick(); });
}

void LeagueUI::OnClose() {
    if (canvasGroup) {
        canvasGroup->alpha = 0;
        canvasGroup->blocksRaycasts = false;
    }
    gameObject()->SetActive(false);
    Page::OnClose();
    help_.Reset();
}

std::string LeagueUI::HelpText() const {
    Services::Models::Startup::SettingsServiceModel none;
    const auto& data = _startupService ? _startupService->gameData() : nullptr;
    const auto& s = data ? data->settings : none;
    return fmt::format(fmt::runtime(Strings::LeagueRules), s.dayFirstUserCoinReward, s.daySecondUserCoinReward,
                       s.dayThirdUserCoinReward, s.weekFirstUserCoinReward, s.weekSecondUserCoinReward,
                       s.weekThirdUserCoinReward, s.monthFirstUserCoinReward, s.monthSecondUserCoinReward,
                       s.monthThirdUserCoinReward);
}

void LeagueUI::OnHelpButtonClick() {
    PlayShellSound(playSound_, Strings::AudioClick);
    if (auto* h = ActiveHeader()) h->OpenHelpBalloonBox(Strings::LeagueRulesTitle, HelpText());
}

Header::Header* LeagueUI::ActiveHeader() const { return ShellHeader(header); }

LeagueUI* LeagueUI::Build(GameObject* parent, Links links) {
    using namespace Theme;
    const auto frame = Widgets::MakePageFrame(parent, "LeagueUI", "PageTitle", "لیگ");
    auto* root = frame.root;
    const float tabsTop = frame.top + Size::buttonHeight - Spacing::small;

    auto* strip = MakePanel("LeagueTabs", root, Color::clear());
    PlaceTop(*strip, Size::buttonHeight - Spacing::small, tabsTop);
    strip->rectTransform().sizeDelta.x = -2 * Spacing::page;
    std::vector<Core::Views::Tabs::TabButton*> tabs{MakeLeagueTab(strip, "RankLeagueTab", "لیگ امتیازی", 0, 2),
                                                    MakeLeagueTab(strip, "RealtimeLeagueTab", "لیگ رقابت زنده", 1, 2)};
    auto* tabContainer = strip->AddComponent<Core::Views::Tabs::TabContainer>(tabs, tabs[0], /*autoInitialize=*/false);

    auto* area = GameObject::Create("Leagues", root);
    PlaceBetween(*area, tabsTop + Size::buttonHeight + Spacing::small, 0);
    auto* rank = RankLeague::Build(area);
    auto* realtime = RealtimeLeague::Build(area);
    rank->openUserDialogBox = links.openUserDialogBox;
    realtime->openUserDialogBox = std::move(links.openUserDialogBox);

    auto* page = root->AddComponent<LeagueUI>();
    page->tabContainer = tabContainer;
    page->rankLeague = rank;
    page->realtimeLeague = realtime;
    page->canvasGroup = frame.group;
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Home::League
