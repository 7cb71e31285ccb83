#pragma once

// The game history, inner page 0 of the statistics tab: the player's finished
// matches in the server's order, or the empty-list mark. Showing it starts a
// load, except while one is in flight or within 30 seconds of the previous
// successful one. Loads are silent; a failure is sent again after a growing wait and then
// asked about (BackgroundRetry), and the list keeps what it showed. A press on
// a row opens the opponent's user card; rows without an opponent, or with the
// player himself, open nothing.
//
//   history->OnActivate();   // called by the statistics tab when the page shows
//
// Main thread only; owned by the statistics tab.

#include <functional>
#include <string>
#include <vector>

#include "Platform/DI/DiContainer.h"
#include "Platform/Engine/Component.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/HomePage/Home/League/LeagueModel.h"
#include "Presentation/ServiceRunners/BackgroundRetry.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Services/IAccountService.h"
#include "Services/IGameService.h"

namespace Palquin::Presentation::HomePage::Statistics::History {

class HistoryScrollController;

class HistoryUI : public Platform::Engine::Component {
public:
    using Entry = Services::Models::Games::GameHistoryServiceOuput;
    static constexpr double reloadSeconds = 30;

    HistoryScrollController* historyScrollController = nullptr;
    Platform::Engine::GameObject* emptyMark = nullptr;
    Home::League::OpenUserDialogBox openUserDialogBox;
    std::function<void(const std::string&)> playSound;

    void InjectServices(Services::IGameService& gameService, Applications::IApplicationService& applicationService,
                        Platform::DI::DiContainer& container, ServiceRunners::ServiceRunner& serviceRunner,
                        Services::IAccountService& accountService);

    void OnActivate();
    void UpdateUI(const std::vector<Entry>& output);
    void OpenUserDialogBox(const Entry& historyOutput);
    void ActiveRunedService() { _runedService = false; }
    bool loading() const { return _runedService; }

    // The page's tree on `object`.
    static HistoryUI* Build(Platform::Engine::GameObject* object);

protected:
    void Start() override;

private:
    void GetGameHistory();

    Services::IGameService* _gameService = nullptr;
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Services::IAccountService* _accountService = nullptr;
    bool _runedService = false;
    ServiceRunners::BackgroundRetry retry_;
};

}  // namespace Palquin::Presentation::HomePage::Statistics::History
