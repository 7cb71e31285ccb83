#pragma once

// Builds the rows of the home match list from the match cache and the account
// data, and keeps them current: every minute while enabled, and whenever a
// shown account value changes. Matches are sorted into three sections: your
// turn (oldest turn first), the competitor's turn (latest first) and finished
// (latest end first); a section without matches has no header.
//
//   provider->Rebuild(/*resetScrollPosition=*/false);
//   provider->BindAccountServiceDataEvents();   // again: still one subscription each
//
// A row whose match has left the cache keeps what it showed until the next
// rebuild. Main thread only.

#include <vector>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Presentation/HomePage/Home/GameMenu/Scroller/GameMenuModels.h"
#include "Presentation/Avatars/UnspecifiedCompetitor.h"
#include "Services/IAccountService.h"
#include "Services/IGameHelperService.h"
#include "Services/ILevelService.h"
#include "Services/IStartupService.h"

namespace Palquin::Presentation::HomePage::Home::GameMenu::Scroller {

class GameMenuScrollController;

class GameMenuScrollDataProvider : public Platform::Engine::Component {
public:
    static constexpr double refreshPeriodSeconds = 60;

    GameMenuScrollController* scroller = nullptr;

    void InjectServices(Services::IAccountService& accountService, Services::ILevelService& levelService,
                        Services::IGameHelperService& gameHelperService, Avatars::UnspecifiedCompetitor& unspecifiedCompetitor,
                        Services::IStartupService& startupService);

    void Rebuild(bool resetScrollPosition);
    // Throws std::logic_error "Can not refresh MainPanel" while there are no rows.
    void Refresh();
    void BindAccountServiceDataEvents();
    void UnbindAccountServiceDataEvents();
    void ClearAllFinishedGames();
    std::vector<ModelPtr> CreateDataModels();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void FillMainPanel(MainPanelModel& model) const;
    void FillGameModel(GameModel& model, const Domain::Games::Game& game) const;
    std::string ResolveElapsedTime(const Domain::Games::Game& game, std::int64_t competitorUserId) const;
    void Tick();

    Services::IAccountService* _accountService = nullptr;
    Services::IStartupService* _startupService = nullptr;
    Services::IGameHelperService* _gameHelperService = nullptr;
    Services::ILevelService* _levelService = nullptr;
    Avatars::UnspecifiedCompetitor* _unspecifiedCompetitor = nullptr;
    std::vector<Platform::Engine::Subscription> accountEvents_;
    Platform::Engine::Subscription accountReplaced_;
};

}  // namespace Palquin::Presentation::HomePage::Home::GameMenu::Scroller
