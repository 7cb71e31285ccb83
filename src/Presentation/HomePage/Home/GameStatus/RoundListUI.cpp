/*
 * Draws the round rows of a match and runs the player's own turn, from the tap on the status
 * button to the reload after the answers are submitted. The turn goes through category choice,
 * get-ready page and question page, returning to the get-ready page between questions; the stages
 * are chained by callbacks. `isPlaying` spans the turn: the tap sets it, StopTurn clears it when
 * the turn breaks off, OnAskedQuestions when the questions are through. Answers are recorded on
 * `game` through the game helper service, so drawing a row and resuming a turn read the same data.
 * SetGame has to supply the match first.
 */
#include "Presentation/HomePage/Home/GameStatus/RoundListUI.h"

#include <exception>
#include <memory>
#include <utility>

#include "Presentation/HomePage/Home/GameStatus/GameStatusUI.h"
#include "Presentation/HomePage/Home/GameStatus/RoundListViews/RoundListView.h"
#include "Presentation/HomePage/Home/GameStatus/StatusButton.h"
#include "Platform/Engine/Application.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/HomePage/Home/GetReady/GetReadyUI.h"
#include "Presentation/HomePage/Home/Cloud/CloudUI.h"
#include "Presentation/HomePage/HomePageUI.h"
#include "Presentation/MiniGames/QuestionUI.h"
#include "Presentation/ServiceRunners/ScreenCall.h"

namespace Palquin::Presentation::HomePage::Home::GameStatus {

using Domain::Enums::GameState;
using Domain::Enums::GameType;
using Domain::Games::GameRound;
using Domain::Games::ResultState;
using namespace RoundListViews::TurnStates;
using Mode = StatusButton::Mode;

namespace {
// Finds a round by its number, not by its position in the list; null when there is none. The
// pointer leads into `game.rounds`, so it is good only while that list is left unchanged.
GameRound* RoundOf(Domain::Games::Game& game, std::int32_t roundNumber) {
    for (auto& r : game.rounds)
        if (r.roundNumber == roundNumber) return &r;
    return nullptr;
}
}  // namespace

// Keeps plain pointers, so the services must outlive this component. The game service and the
// tutorial service are accepted but not kept.
void RoundListUI::InjectServices(ServiceRunners::ServiceRunner& serviceRunner, Services::IAccountService& accountService,
                                 Services::IGameService&, Services::IGameHelperService& gameHelperService,
                                 Services::ITutorialService&, Applications::IApplicationService& applicationService) {
    _serviceRunner = &serviceRunner;
    _accountService = &accountService;
    _gameHelperService = &gameHelperService;
    _applicationService = &applicationService;
}

// Starts the page afresh for another match. The six inactive rows are laid down before UpdateUI,
// which then fills in one row per existing round: a match with two rounds keeps four inactive
// rows. A null match leaves all six inactive.
void RoundListUI::SetGame(Services::GamePtr value) {
    game = std::move(value);
    // Cleared so that a match which is already over when set opens its reward with
    // `progressiveMode` false; true is meant for a reward that follows a submission made here.
    _hasSubmittedAnswersAlready = false;
    if (roundListView) {
        roundListView->Initialize();
        roundListView->RemoveAllRounds();
        for (int i = 0; i < 6; ++i) roundListView->AddInactiveItem();
    }
    // Play is just the starting mode; UpdateUI below replaces it with the one the latest round
    // calls for.
    if (statusButton)
        statusButton->Initialize(Mode::Play, game, [this] { StatusButton_OnClick(); },
                                 [this] { StatusButton_OnFriendlyGameButtonClick(); });
    UpdateUI();
}

// Redraws from `game` alone, with no request to the server. The avatars are refreshed even without
// a match, hence their place before the null check.
void RoundListUI::UpdateUI() {
    if (gameStatusUI) gameStatusUI->UpdateAvatars();
    if (!game) return;
    // A row may open the reward page, which stores the match: walk a copy of the round list.
    const auto rounds = game->rounds;
    for (const auto& round : rounds) UpdateListViewWithRound(round);
}

// One flag per answer, in sorted order. A missing turn and a turn without answers both give an
// empty list, which is what mineOrMarker tests to choose between circles and marker.
std::vector<bool> RoundListUI::Results(const Domain::Games::GameTurn* turn) const {
    std::vector<bool> flags;
    if (!turn) return flags;
    for (const auto& answer : turn->GetSortedAnswers()) flags.push_back(answer.rightAnswered);
    return flags;
}

// Chooses what both halves of one row show, left for this player and right for the competitor, and
// sets the status button. While the match is being played, only its latest round touches the
// button, so redrawing an older row cannot change it.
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
    // With no competitor yet the id is 0 and `theirs` is empty, so the right half can still be
    // built.
    const std::int64_t competitorId = competitor ? competitor->id : 0;
    // The handler runs on a later tap, when the locals of this call are gone; the round number and
    // the owner are therefore captured by value.
    auto circles = [this, number](std::int64_t owner) -> AnswerResultTurnState::OnClickCircle {
        return [this, number, owner](bool, int index) {
            if (onAnswerCircleClick) onAnswerCircleClick(number, index, owner);
        };
    };
    auto results = [&](bool left, const std::vector<bool>& flags, std::int64_t owner) {
        return std::make_shared<AnswerResultTurnState>(left, flags, circles(owner));
    };
    // The player's half during an open turn: circles as soon as one answer exists, the turn marker
    // before that. A turn stopped after one right answer shows flags {true}, not the marker.
    auto mineOrMarker = [&]() -> RoundListViews::RoundListView::TurnStatePtr {
        if (!mine.empty()) return results(true, mine, me);
        return std::make_shared<UserTurnState>(true);
    };
    auto setMode = [this](Mode mode) {
        if (statusButton) statusButton->SetMode(mode, game);
    };

    RoundListViews::RoundListView::TurnStatePtr left, right;
    const bool isLatest = latest && latest->roundNumber == number;
    // Past rounds, and each round of a match that is no longer being played, show both players'
    // answers. With round 3 the latest of a running match, rounds 1 and 2 end here without
    // changing the button.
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
            // Reached for each round of an ended match, so `showedReward` is what holds the page
            // back once the reward has been shown. The flag is dropped right after use, so one
            // submission gives at most one progressive reward.
            if (game->type == GameType::RankedMatch && !game->showedReward && gameStatusUI) {
                gameStatusUI->ShowRewardUI(_hasSubmittedAnswersAlready);
                _hasSubmittedAnswersAlready = false;
            }
        }
    } else if (game->UserStartsRound(me, number)) {
        // This player opens the round. Once done, the button waits for the competitor, whose half
        // gets the marker; until then the right half is left null.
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
            // The competitor opens the round and is still busy: the left half gets no flags and no
            // click handler, since there is no answer of this player to look at.
            left = std::make_shared<AnswerResultTurnState>(true, std::nullopt, nullptr);
            right = std::make_shared<UserTurnState>(false);
        }
    } else if (!(myTurn && myTurn->finished)) {
        setMode(Mode::Play);
        left = mineOrMarker();
        // The competitor's half is covered instead of showing `theirs`, so their results stay
        // hidden until this player has finished the same round.
        right = std::make_shared<CoverTurnState>(false);
    } else {
        left = results(true, mine, me);
        right = results(false, theirs, competitorId);
    }
    if (roundListView) roundListView->UpdateItemAt(number, left, right, category);
}

// Begins a turn or resumes a stopped one. A round without a category goes to the choice first; one
// with a category and, say, two recorded answers goes to the get-ready page; with three it goes
// directly to GetStep, whose empty reply leads to submission.
void RoundListUI::StatusButton_OnClick() {
    if (!statusButton || statusButton->mode() != Mode::Play || !game) return;
    auto* round = game->GetLatestRound();
    if (!round) return;
    isPlaying = true;
    if (round->GetSelectedCategory()) {
        const std::int64_t me = _accountService ? _accountService->userId() : 0;
        const auto* turn = game->GetTurnByRound(round, me);
        // Every step was started before the turn stopped: nothing is left to ask.
        if (turn && turn->answers.size() >= 3) {
            GetStep(round->roundNumber);
            return;
        }
        ShowGetReadyUI();
        return;
    }
    if (!gameStatusUI) {
        isPlaying = false;
        return;
    }
    const std::int32_t number = round->roundNumber;
    gameStatusUI->ShowSelectGameCategoryUI(*round, [this, number](const Domain::Enums::Category& category) {
        SelectCategory(number, category);
    });
}

// Takes the round's number, not a pointer, because the choice arrives later and the round is
// looked up again by then.
void RoundListUI::SelectCategory(std::int32_t roundNumber, const Domain::Enums::Category& category) {
    GameRound* round = game ? RoundOf(*game, roundNumber) : nullptr;
    if (!round) {
        StopTurn();
        return;
    }
    // The choice is the device's first, so a failed send still remembers it.
    round->SetSelectedCategory(category);
    if (_gameHelperService) _gameHelperService->Save(*game);
    UpdateListViewWithRound(*round);
    // Checked after the row is redrawn, so the chosen category shows even if nothing can be sent.
    if (!_serviceRunner || !_gameHelperService) {
        StopTurn();
        return;
    }
    ServiceRunners::RunScreenCall<void>(
        *_serviceRunner, this, false,
        [this, round, category](auto callback) {
            return _gameHelperService->SelectCategory(game, *round, category, std::move(callback));
        },
        [this](const Services::Infrastructure::ServiceResponse<>& r) {
            if (r.isHandled) {
                StopTurn();
                return;
            }
            if (r.isSucceeded) {
                ShowGetReadyUI();
                return;
            }
            // The match page is brought back before the prompt appears. The category stays set, so
            // the next tap on Play skips the choice.
            StopTurn();
            _serviceRunner->Prompt(r, ServiceRunners::RetryMode::NoRetry);
        });
}

// The stage before a question, used at the start of the turn and again after each question but the
// last. It hands over the results so far; its closing either asks for the next question or, when
// forced, ends the turn as timed out.
void RoundListUI::ShowGetReadyUI() {
    const auto* round = game ? game->GetLatestRound() : nullptr;
    const auto category = round ? round->GetSelectedCategory() : std::nullopt;
    if (!gameStatusUI || !category) {
        StopTurn();
        return;
    }
    const std::int64_t me = _accountService ? _accountService->userId() : 0;
    gameStatusUI->ShowGetReadyUI(*category, Results(game->GetTurnByRound(round, me)), [this](bool forciblyClosed) {
        if (forciblyClosed) {
            OnForceCloseDueToTimesUp();
            return;
        }
        ShowQuestionInAnswerMode();
    });
}

// Returns this player's turn in the latest round, adding and saving an empty one if needed; null
// without a round.
Domain::Games::GameTurn* RoundListUI::EnsurePlayerTurn() {
    auto* round = game ? game->GetLatestRound() : nullptr;
    if (!round) return nullptr;
    const std::int64_t me = _accountService ? _accountService->userId() : 0;
    if (auto* turn = game->GetTurnByRound(round, me)) return turn;
    // The server makes the turn with its first step; the device keeps its answers from the start.
    Domain::Games::GameTurn fresh;
    fresh.roundNumber = round->roundNumber;
    fresh.userId = me;
    game->turns.push_back(fresh);
    if (_gameHelperService) _gameHelperService->Save(*game);
    // Looked up again because push_back stored a copy: the address of `fresh` would dangle after
    // the return.
    return game->GetTurnByRound(round, me);
}

void RoundListUI::ShowQuestionInAnswerMode() {
    const auto* round = game ? game->GetLatestRound() : nullptr;
    if (!round) {
        StopTurn();
        return;
    }
    GetStep(round->roundNumber);
}

// Fetches the next question of the turn. The turn is ensured first, as the request needs one to
// refer to. A retry comes back in by round number, so round and turn are looked up anew.
void RoundListUI::GetStep(std::int32_t roundNumber) {
    const GameRound* round = game ? RoundOf(*game, roundNumber) : nullptr;
    const auto* turn = round ? EnsurePlayerTurn() : nullptr;
    if (!round || !turn || !_serviceRunner || !_gameHelperService) {
        StopTurn();
        return;
    }
    using Step = std::optional<Domain::Games::Questions::Question>;
    ServiceRunners::RunScreenCall<Step>(
        *_serviceRunner, this, false,
        [this, round, turn](auto callback) {
            return _gameHelperService->GetStep(game, *round, *turn, std::move(callback));
        },
        [this, roundNumber](const Services::Infrastructure::ServiceResponse<Step>& r) {
            if (r.isHandled) {
                StopTurn();
                return;
            }
            if (r.isSucceeded) {
                // No question: every step was started already; the service closed the open one as wrong.
                if (!r.output) {
                    OnAskedQuestions();
                    return;
                }
                // The question page is opened before the clouds part, so that they uncover the
                // question and not the page behind it.
                OnQuestion(*r.output);
                if (cloudUI) cloudUI->PlayOpenAnimation();
                return;
            }
            auto prompt = _serviceRunner->Prompt(r, ServiceRunners::RetryMode::RetryOrQuit);
            prompt->onRetry = [this, roundNumber] { GetStep(roundNumber); };
            prompt->onQuit = [this] { StopTurn(); };
        });
}

void RoundListUI::OnQuestion(const Domain::Games::Questions::Question& question) {
    const auto* round = game ? game->GetLatestRound() : nullptr;
    const auto category = round ? round->GetSelectedCategory() : std::nullopt;
    if (!gameStatusUI || !_gameHelperService || !category) {
        StopTurn();
        return;
    }
    try {
        // Started before the page opens: the player reports the answer under this step's index.
        _gameHelperService->StartAnswerLatestQuestion(*game);
    } catch (const std::exception& e) {
        Platform::Engine::Debug::LogError(std::string("RoundListUI: ") + e.what());
        StopTurn();
        return;
    }
    // Shared between the question page and the save callback: it starts out empty and is read only
    // when the page asks for saving.
    auto answer = std::make_shared<MiniGames::Answer>();
    // Copied out, as `question` belongs to the response and may be gone when the page closes.
    const std::int32_t index = question.index;
    gameStatusUI->ShowQuestionUI(
        std::make_shared<Domain::Games::Questions::Question>(question), answer, *category,
        MiniGames::QuestionViewMode::Answer,
        [this, answer] {
            try {
                _gameHelperService->EndAnswerLatestQuestion(*game, answer->rightAnswered, answer->answer);
            } catch (const std::exception& e) {
                // A failed save is just logged; the turn goes on when the page closes.
                Platform::Engine::Debug::LogError(std::string("RoundListUI: ") + e.what());
            }
        },
        [this, index](bool forciblyClosed) { OnQuestionHidden(index, forciblyClosed); });
}

// Steps count from 0: after 0 or 1 the get-ready page follows, after 2 the answers are submitted.
// A forced close is tested first, so running out of time on the last question does not submit from
// here.
void RoundListUI::OnQuestionHidden(std::int32_t questionIndex, bool forciblyClosed) {
    if (forciblyClosed) {
        OnForceCloseDueToTimesUp();
        return;
    }
    if (questionIndex != 2) {
        ShowGetReadyUI();
        return;
    }
    if (auto* player = Audio::AudioPlayer::instance()) player->PlayAudioBackgroundMusic();
    OnAskedQuestions();
}

void RoundListUI::OnAskedQuestions() {
    isPlaying = false;
    if (gameStatusUI) {
        if (auto* getReady = gameStatusUI->getReadyUI; getReady && getReady->isOpen()) getReady->Close();
        gameStatusUI->Show();
    }
    // Draws the answers recorded on the device at once, without waiting for the submission and
    // reload that follow.
    UpdateUI();
    SubmitAnswers();
}

// Sends the recorded answers, then reloads the match. If the service throws, the match is reloaded
// all the same, but without marking a submission.
void RoundListUI::SubmitAnswers() {
    if (!game || !_gameHelperService) return;
    try {
        _gameHelperService->SubmitLatestAnswers(*game, [this] {
            const auto* latest = game->GetLatestRound();
            if (game->type == GameType::RankedMatch && latest && latest->roundNumber == 3) {
                // Held back until the reward page closes; released after the reload when none opens.
                if (auto* home = HomePage::HomePageUI::instance()) home->IsSkippingGameData(true);
                skippingGameData_ = true;
            }
            // Set before the reload, because the redraw after it may open the reward page and
            // passes this flag on.
            _hasSubmittedAnswersAlready = true;
            UpdateGame();
        });
    } catch (const std::exception& e) {
        Platform::Engine::Debug::LogError(std::string("RoundListUI: ") + e.what());
        UpdateGame();
    }
}

void RoundListUI::UpdateGame() {
    if (!game || !_serviceRunner || !_gameHelperService) return;
    ServiceRunners::RunScreenCall<Services::GamePtr>(
        *_serviceRunner, this, false,
        [this](auto callback) { return _gameHelperService->UpdateGame(game, std::move(callback)); },
        [this](const Services::Infrastructure::ServiceResponse<Services::GamePtr>& r) {
            if (r.isHandled) return;
            if (r.isSucceeded) {
                // The redraw may open the reward page, so isRewardShown is asked only afterwards.
                // The exchange drops the hold mark in either case; a failed reload leaves it for
                // the retry to settle.
                UpdateUI();
                if (std::exchange(skippingGameData_, false) && !(gameStatusUI && gameStatusUI->isRewardShown()))
                    if (auto* home = HomePage::HomePageUI::instance()) home->IsSkippingGameData(false);
                onAnswersSubmited.Raise(this);
                return;
            }
            auto prompt = _serviceRunner->Prompt(r, ServiceRunners::RetryMode::RetryOrQuit);
            prompt->onRetry = [this] { UpdateGame(); };
            prompt->onQuit = [this] {
                if (_applicationService) _applicationService->Quit();
            };
        });
}

void RoundListUI::StatusButton_OnFriendlyGameButtonClick() {
    const std::int64_t me = _accountService ? _accountService->userId() : 0;
    const auto competitor = game ? game->GetCompetitor(me) : std::nullopt;
    if (!competitor) return;
    RequestFriendlyGame(competitor->id, [] { Platform::Engine::Debug::Log("request sent"); });
}

// Asks another user for a friendly match; `onDone` runs on success only. Refusals with a known
// code get their own message and no retry, since sending the same request again would not help.
void RoundListUI::RequestFriendlyGame(std::int64_t userId, std::function<void()> onDone) {
    if (!_serviceRunner || !_gameHelperService) return;
    ServiceRunners::RunScreenCall<void>(
        *_serviceRunner, this, false,
        [this, userId](auto callback) { return _gameHelperService->RequestFriendlyMatch(userId, std::move(callback)); },
        [this, userId, onDone](const Services::Infrastructure::ServiceResponse<>& r) {
            if (r.isHandled) return;
            if (r.isSucceeded) {
                if (onDone) onDone();
                return;
            }
            using Code = Domain::Enums::ApiResultCode;
            const char* known = r.resultCode == Code::RequestIsPending           ? "درخواست در انتظار تایید است"
                                : r.resultCode == Code::FriendlyGameBlocked      ? "این کاربر رقابت دوستانه رو مسدود کرده"
                                : r.resultCode == Code::FriendlyGameAlreadyExists ? "یک رقابت تمام نشده با این کاربر داری"
                                                                                  : nullptr;
            if (known) {
                _serviceRunner->Prompt(known, ServiceRunners::RetryMode::NoRetry, Core::Dialogs::MessageType::Error);
                return;
            }
            auto prompt = _serviceRunner->Prompt(r, ServiceRunners::RetryMode::RetryOrQuit);
            // Retry sends the request again only when the internet was unreachable; after other
            // failures it restarts the application. The flag is copied because `r` may be gone
            // when the player answers.
            prompt->onRetry = [this, userId, onDone, unreachable = r.isInternetNotReachable] {
                if (unreachable) RequestFriendlyGame(userId, onDone);
                else if (_applicationService) _applicationService->Restart();
            };
            prompt->onQuit = [this] {
                if (_applicationService) _applicationService->Quit();
            };
        });
}

// The common way out of a broken-off turn: frees the screen and returns to the match page.
// Recorded answers are left as they are, so a later tap on Play can go on from them.
void RoundListUI::StopTurn() {
    isPlaying = false;
    // The clouds drawn in before the step would otherwise cover the page.
    if (cloudUI && cloudUI->gameObject()->activeSelf()) cloudUI->PlayOpenAnimation();
    if (!gameStatusUI) return;
    if (auto* getReady = gameStatusUI->getReadyUI; getReady && getReady->isOpen()) getReady->Close();
    gameStatusUI->Show();
}

// The match page is shown again first, so that the reload and the message to the player happen
// over it and not over a closing question.
void RoundListUI::OnForceCloseDueToTimesUp() {
    StopTurn();
    if (gameStatusUI) gameStatusUI->OnTimeIsUp();
}

}  // namespace Palquin::Presentation::HomePage::Home::GameStatus
