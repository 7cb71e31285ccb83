#pragma once

// The match page's rounds: draws the six round rows for the player (left)
// and the competitor (right), sets the status button, and drives the player's
// turn: the category choice when the round has none (stored on the device
// before it is sent), then for each of the three questions the get-ready page,
// the step from the server, the answer record started before the question
// page opens and finished when it reports, and after the third the turn is
// submitted and the match fetched again.
//
//   roundListUI->SetGame(game);     // six rows, status button, maybe the reward page
//   // Play pressed: category -> (get-ready -> question) x3 -> submit -> reload -> onAnswersSubmited
//
// `isPlaying` is set from Play until the turn ends, whichever way it ends
// (submitted, time-up, a failed step, a prompt's quit, a bookkeeping error).
// A turn resumed with all three answers started is submitted at once, the one
// left open counting as wrong. The competitor's answers of a round the player
// has not played yet are covered. Rows show at most three answers. Main
// thread only.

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
    // The next step of the player's turn from the server, then its question page.
    void ShowQuestionInAnswerMode();
    void OnForceCloseDueToTimesUp();
    // Asks `userId` for a friendly match; `onDone` once the server took the request.
    void RequestFriendlyGame(std::int64_t userId, std::function<void()> onDone);
    void StatusButton_OnFriendlyGameButtonClick();
    // The turn's questions are asked: submit, then fetch the match again.
    void OnAskedQuestions();

private:
    std::vector<bool> Results(const Domain::Games::GameTurn* turn) const;
    void SelectCategory(std::int32_t roundNumber, const Domain::Enums::Category& category);
    void GetStep(std::int32_t roundNumber);
    void OnQuestion(const Domain::Games::Questions::Question& question);
    void OnQuestionHidden(std::int32_t questionIndex, bool forciblyClosed);
    void SubmitAnswers();
    void UpdateGame();
    // The turn stops where it is: the match page shows again, the flag is cleared.
    void StopTurn();
    // The player's turn of the latest round, made on the device when the server has not sent it yet.
    Domain::Games::GameTurn* EnsurePlayerTurn();
    bool skippingGameData_ = false;  // this turn held the game-data refreshes back

    Services::IAccountService* _accountService = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;
    Services::IGameHelperService* _gameHelperService = nullptr;
    bool _hasSubmittedAnswersAlready = false;
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
};

}  // namespace Palquin::Presentation::HomePage::Home::GameStatus
