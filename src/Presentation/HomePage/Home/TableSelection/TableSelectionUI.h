#pragma once

// The table-selection page: the ranked-match turn lengths as pages of a
// snapping carousel, one per table with its title and a new-game button; the
// page shown decides the turn length of the match its button creates. The
// match is created as the home list creates it, with the same ways out of the
// running-matches limit; the match page then opens over this page.
//
//   tableSelection->SetTrunDurations(tables);   // before the first open
//   tableSelection->Open(gameMenu);
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Core/Page/Page.h"
#include "Platform/Engine/Event.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/HomePage/Home/GameMenu/RankedMatchStart.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Services/IAccountService.h"
#include "Services/IGameHelperService.h"
#include "Services/IGameService.h"
#include "Services/IStartupService.h"
#include "Services/Models/Games/TableServiceOutput.h"
#include "Presentation/HomePage/TutorialPages.h"

namespace Palquin::Platform::UI {
class Button;
}
namespace Palquin::Presentation::Utilities {
class PagePager;
}
namespace Palquin::Presentation::HomePage::Home::GameStatus {
class GameStatusUI;
}

namespace Palquin::Presentation::HomePage::Home::TableSelection {

class TableSelectionUI : public Core::Page::Page, public HomePage::ITableSelectionTutorialPage {
public:
    PALQUIN_PAGE_NAME(TableSelectionUI)
    using Table = Services::Models::Games::TableServiceOutput;

    // What the page opens; the scene passes it to Build.
    struct Links {
        Platform::Engine::Weak<GameStatus::GameStatusUI> gameStatusUI{};
    };

    Utilities::PagePager* pager = nullptr;

    void InjectServices(ServiceRunners::ServiceRunner& serviceRunner, Services::IStartupService& startupService,
                        Services::IAccountService& accountService, Services::IGameHelperService& gameHelperService,
                        Services::IGameService& gameService, Applications::IApplicationService& applicationService);

    void SetTrunDurations(std::vector<Table> output) { _tablesDataOutput = std::move(output); }
    void OnOpen(bool initial) override;
    void Hide();
    void Initialize();
    void FetchPagesFromApi();
    void UpdateDetails(int pageIndex);
    Platform::UI::Button* GetEntryButton() override;
    Platform::UI::Button* GetButtonAtIndex(int index);
    Platform::UI::Button* GetLastButton();
    void NewRankedMatch();
    void ActiveUnlimitedGame(std::function<void()> onActivated);
    void NewRankedGameByCoin();

    std::int32_t turnDuration() const { return _turnDuration; }

    // The page filling `parent`, hidden, with its carousel; a new match opens on `links.gameStatusUI`.
    static TableSelectionUI* Build(Platform::Engine::GameObject* parent, Links links);

protected:
    void OnClose() override;

private:
    GameMenu::RankedMatchStart& rankedMatchStart();

    Links links_;
    std::int32_t _turnDuration = 0;
    std::vector<Table> _tablesDataOutput;
    bool _isInitialzed = false;
    GameMenu::RankedMatchStart::Services services_;
    std::unique_ptr<GameMenu::RankedMatchStart> rankedMatchStart_;
    Platform::Engine::Subscription pageChanged_;
};

}  // namespace Palquin::Presentation::HomePage::Home::TableSelection
