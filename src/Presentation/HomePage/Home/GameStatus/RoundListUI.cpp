#include "Presentation/HomePage/Home/GameStatus/RoundListUI.h"

#include <memory>

#include "Presentation/HomePage/Home/GameStatus/GameStatusUI.h"
#include "Presentation/HomePage/Home/GameStatus/RoundListViews/RoundListView.h"
#include "Presentation/HomePage/Home/GameStatus/StatusButton.h"
#include "Presentation/ServiceRunners/ScreenCall.h"

namespace Palquin::Presentation::HomePage::Home::GameStatus {

using Domain::Enums::GameState;
using Domain::Enums::GameType;
using Domain::Games::GameRound;
using Domain::Games::ResultState;
using namespace RoundListViews::TurnStates;
using Mode = StatusButton::Mode;

void RoundListUI::InjectServices(ServiceRunners::ServiceRunner& serviceRunner, Services::IAccountService& accountService,
                                 Services::IGameService&, Services::IGameHelperService& gameHelperService,
                                 Services::ITutorialService&, Applications::IApplicationService& applicationService) {
    _serviceRunner = &serviceRunner;
    _accountService = &accountService;
    _gameHelperService = &gameHelperService;
    _applicationService = &applicationService;
}

void RoundListUI::SetGame(Services::GamePtr value) {
    game = std::move(value);
    _hasSubmittedAnswersAlready = false;
    if (roundListView) {
        roundListView->Initialize();
        roundListView->RemoveAllRounds();
        for (int i = 0; i < 6; ++i) roundListView->AddInactiveItem();
    }
    if (statusButton)
        statusButton->Initialize(Mode::Play, game, [this] { StatusButton_OnClick(); }, [] {});
    UpdateUI();
}

void RoundListUI::UpdateUI() {
    if (gameStatusUI) gameStatusUI->UpdateAvatars();
    if (!game) return;
    // A row may open the reward page, which stores the match: walk a copy of the round list.
    const auto rounds = game->rounds;
    for (const auto& round : rounds) UpdateListViewWithRound(round);
}

std::vector<bool> RoundListUI::Results(const Domain::Games::GameTurn* turn) const {
    std::vector<bool> flags;
    if (!turn) return flags;
    for (const auto& answer : turn->GetSortedAnswers()) flags.push_back(answer.rightAnswered);
    return flags;
}

void RoundListUI::UpdateListViewWithRound(const GameRound& round) {
    if (!game) return;
    const std::int64_t me = _accountService ? _accountService->userId() : 0;
    const auto competitor = game->GetCompetitor(me);
    const auto* myTurn = game->GetTurnByRound(&round, me);
    const auto* theirTurn = competitor ? game->GetTurnByRound(&round, competitor->id) : nullptr;
    const auto mine = Results(myTurn);
    const auto theirs = Results(theirTurn);
    const auto category = round.GetSelectedCategory();
    const auto* latest = game->GetLatestRound();
    const std::int32_t number = round.roundNumber;
    const std::int64_t competitorId = competitor ? competitor->id : 0;
    auto circles = [this, number](std::int64_t owner) -> AnswerResultTurnState::OnClickCircle {
        return [this, number, owner](bool, int index) {
            if (onAnswerCircleClick) onAnswerCircleClick(number, index, owner);
        };
    };
    auto results = [&](bool left, const std::vector<bool>& flags, std::int64_t owner) {
        return std::make_shared<AnswerResultTurnState>(left, flags, circles(owner));
    };
    auto mineOrMarker = [&]() -> RoundListViews::RoundListView::TurnStatePtr {
        if (!mine.empty()) return results(true, mine, me);
        return std::make_shared<UserTurnState>(true);
    };
    auto setMode = [this](Mode mode) {
        if (statusButton) statusButton->SetMode(mode, game);
    };

    RoundListViews::RoundListView::TurnStatePtr left, right;
    const bool isLatest = latest && latest->roundNumber == number;
    if (!isLatest || game->state != GameState::Playing) {
        left = results(true, mine, me);
        right = results(false, theirs, competitorId);
        if (game->state != GameState::Playing) {
            switch (game->GetResult(me).state) {
                case ResultState::Tied: setMode(Mode::Tied); break;
                case ResultState::Lost: setMode(Mode::Lost); break;
                case ResultState::Won: setMode(Mode::Won); break;
                case ResultState::Playing: break;
            }
            if (game->type == GameType::RankedMatch && !game->showedReward && gameStatusUI) {
                gameStatusUI->ShowRewardUI(_hasSubmittedAnswersAlready);
                _hasSubmittedAnswersAlready = false;
            }
        }
    } else if (game->UserStartsRound(me, number)) {
        if (myTurn && myTurn->finished) {
            setMode(Mode::CompetitorTurn);
            left = results(true, mine, me);
            right = std::make_shared<UserTurnState>(false);
        } else {
            setMode(Mode::Play);
            left = mineOrMarker();
        }
    } else if (!game->IsUserTurn(me)) {
        if (!(theirTurn && theirTurn->finished)) {
            setMode(Mode::CompetitorTurn);
            left = std::make_shared<AnswerResultTurnState>(true, std::nullopt, nullptr);
            right = std::make_shared<UserTurnState>(false);
        }
    } else if (!(myTurn && myTurn->finished)) {
        setMode(Mode::Play);
        left = mineOrMarker();
        right = std::make_shared<CoverTurnState>(false);
    } else {
        left = results(true, mine, me);
        right = results(false, theirs, competitorId);
    }
    if (roundListView) roundListView->UpdateItemAt(number, left, right, category);
}

void RoundListUI::StatusButton_OnClick() {
    if (!statusButton || statusButton->mode() != Mode::Play || !game) return;
    auto* round = game->GetLatestRound();
    if (!round) return;
    isPlaying = true;
    if (round->GetSelectedCategory()) {
        ShowGetReadyUI();
        return;
    }
    if (!gameStatusUI) return;
    const std::int32_t number = round->roundNumber;
    gameStatusUI->ShowSelectGameCategoryUI(*round, [this, number](const Domain::Enums::Category& category) {
        SelectCategory(number, category);
    });
}

void RoundListUI::SelectCategory(std::int32_t roundNumber, const Domain::Enums::Category& category) {
    GameRound* round = nullptr;
    for (auto& r : game->rounds)
        if (r.roundNumber == roundNumber) round = &r;
    if (!round) return;
    // The choice is the device's first, so a failed send still remembers it.
    round->SetSelectedCategory(category);
    if (_gameHelperService) _gameHelperService->Save(*game);
    UpdateListViewWithRound(*round);
    if (!_serviceRunner || !_gameHelperService) return;
    ServiceRunners::RunScreenCall<void>(
        *_serviceRunner, this, false,
        [this, round, category](auto callback) {
            return _gameHelperService->SelectCategory(game, *round, category, std::move(callback));
        },
        [this](const Services::Infrastructure::ServiceResponse<>& r) {
            if (r.isHandled) {
                isPlaying = false;
                return;
            }
            if (r.isSucceeded) {
                ShowGetReadyUI();
                return;
            }
            isPlaying = false;
            _serviceRunner->Prompt(r, ServiceRunners::RetryMode::NoRetry);
        });
}

void RoundListUI::ShowGetReadyUI() {
    if (!game || !gameStatusUI) return;
    const std::int64_t me = _accountService ? _accountService->userId() : 0;
    const auto* round = game->GetLatestRound();
    if (!round) return;
    const auto category = round->GetSelectedCategory();
    if (!category) return;
    gameStatusUI->ShowGetReadyUI(*category, Results(game->GetTurnByRound(round, me)), [this](bool forciblyClosed) {
        if (forciblyClosed) {
            OnForceCloseDueToTimesUp();
            return;
        }
        if (questionStep) questionStep(*this);
    });
}

void RoundListUI::OnForceCloseDueToTimesUp() {
    isPlaying = false;
    if (!gameStatusUI) return;
    gameStatusUI->Show();
    gameStatusUI->OnTimeIsUp();
}

}  // namespace Palquin::Presentation::HomePage::Home::GameStatus
