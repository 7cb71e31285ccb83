#pragma once

// The league page of the home list: two leagues behind two tabs, the
// ranked-match league (tab 0) and the real-time league (tab 1), and the league
// rules with their nine prizes in the header's help balloon. The game menu's
// league button opens it over the game menu.
//
//   auto* page = LeagueUI::Build(homeTab, {.openUserDialogBox = openCard});
//   container.Inject(*page);
//   page->Open(gameMenu);
//
// Switching tabs closes one league and opens the other, which asks for page 1
// of its selected period again; leaving and reopening the page asks for
// nothing. Main thread only; owned by the home scene.

#include <functional>
#include <string>

#include "Core/Page/Page.h"
#include "Platform/DI/DiContainer.h"
#include "Platform/Engine/Event.h"
#include "Presentation/HomePage/Home/League/LeagueModel.h"
#include "Services/IStartupService.h"

namespace Palquin::Platform::UI {
class CanvasGroup;
}

namespace Palquin::Core::Views::Tabs {
class TabContainer;
}

namespace Palquin::Presentation::HomePage::Header {
class Header;
}

namespace Palquin::Presentation::HomePage::Home::League {

class RankLeague;
class RealtimeLeague;

class LeagueUI : public Core::Page::Page {
public:
    PALQUIN_PAGE_NAME(LeagueUI)
    static constexpr int rankLeagueIndex = 0;
    static constexpr int realtimeLeagueIndex = 1;

    Core::Views::Tabs::TabContainer* tabContainer = nullptr;
    RankLeague* rankLeague = nullptr;
    RealtimeLeague* realtimeLeague = nullptr;
    Platform::UI::CanvasGroup* canvasGroup = nullptr;  // the page's canvas
    // The shell's header; the home page's when not set.
    Header::Header* header = nullptr;

    void InjectServices(Services::IStartupService& startupService, Platform::DI::DiContainer& container);

    void UserTabContainer_OnSelect(bool initial, bool transitionSkipped);
    void OnOpen(bool initial) override;
    void OnHelpButtonClick();
    // The rules with the nine league prizes of the game data.
    std::string HelpText() const;

    void SetPlaySound(const std::function<void(const std::string&)>& play);

    // What a row of another player in either league opens: that player's card.
    struct Links {
        OpenUserDialogBox openUserDialogBox{};
    };
    // The page under `parent` (inactive), with both leagues and their links.
    static LeagueUI* Build(Platform::Engine::GameObject* parent, Links links);

protected:
    void Start() override;
    void OnClose() override;

private:
    Header::Header* ActiveHeader() const;

    Services::IStartupService* _startupService = nullptr;
    std::function<void(const std::string&)> playSound_;
    Platform::Engine::Subscription tabSelect_;
    Platform::Engine::Subscription help_;
};

}  // namespace Palquin::Presentation::HomePage::Home::League
