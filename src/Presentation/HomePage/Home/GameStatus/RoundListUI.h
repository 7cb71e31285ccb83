#pragma once

// The match page's rounds: draws the six round rows for the player (left)
// and the competitor (right), sets the status button, and starts the player's
// turn: the category choice when the round has none (stored on the device
// before it is sent), then the get-ready page. What follows the get-ready
// page (the question, the answers, the submission) is `questionStep`.
//
//   roundListUI->SetGame(game);     // six rows, status button, maybe the reward page
//
// The competitor's answers of a round the player has not played yet are
// covered. Rows show at most three answers. Main thread only.

#include <functional>
#include <optional>
#include <vector>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Services/IAccountService.h"
#include "Services/IGameHelperService.h"
#include "Services/IGameService.h"
#include "Services/ITutorialService.h"

namespace Palquin::Presentation::HomePage::Home::Cloud {
class CloudUI;
}

namespace Palquin::Presentation::HomePage::Home::GameStatus {

namespace RoundListViews {
class RoundListView;
}
class GameStatusUI;
class StatusButton;

class RoundListUI : public Platform::Engine::Component {
public:
    RoundListViews::RoundListView* roundListView = nullptr;
    StatusButton* statusButton = nullptr;
    Cloud::CloudUI* cloudUI = nullptr;
    Services::GamePtr game;
    GameStatusUI* gameStatusUI = nullptr;
    bool isPlaying = false;
    Platform::Engine::Event<RoundListUI*> onAnswersSubmited;
    // After the get-ready page let the player on: the question of the turn.
    std::function<void(RoundListUI&)> questionStep;
    // A circle of a row was tapped: (round number, answer index, whose answers).
    std::function<void(std::int32_t, int, std::int64_t)> onAnswerCircleClick;

    void InjectServices(ServiceRunners::ServiceRunner& serviceRunner, Services::IAccountService& accountService,
                        Services::IGameService& gameService, Services::IGameHelperService& gameHelperService,
                        Services::ITutorialService& tutorialService,
                        Applications::IApplicationService& applicationService);

    void SetGame(Services::GamePtr value);
    void UpdateUI();
    void UpdateListViewWithRound(const Domain::Games::GameRound& round);
    void StatusButton_OnClick();
    // The get-ready page before the next question of the player's turn.
    void ShowGetReadyUI();
    void OnForceCloseDueToTimesUp();

private:
    std::vector<bool> Results(const Domain::Games::GameTurn* turn) const;
    void SelectCategory(std::int32_t roundNumber, const Domain::Enums::Category& category);

    Services::IAccountService* _accountService = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;
    Services::IGameHelperService* _gameHelperService = nullptr;
    bool _hasSubmittedAnswersAlready = false;
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
};

}  // namespace Palquin::Presentation::HomePage::Home::GameStatus
