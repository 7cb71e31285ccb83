/*
 * Turns a tap on an answer circle into a question and answer pair and hands both to the
 * `openQuestion` callback. The public entry checks the index and goes to Show, which looks up the
 * match and the round anew on each pass, since a fetch may lie between two of them. If the
 * question is missing, the fetch's callback enters Show again with `askedAgain` set, so a load
 * that brings nothing cannot loop. InjectServices has to run first for that fetch; without the
 * services a missing question ends the call silently.
 */
#include "Presentation/HomePage/Home/GameStatus/RoundAnswerReview.h"

#include <stdexcept>

#include "Presentation/ServiceRunners/RetryOrRestart.h"
#include "Presentation/ServiceRunners/ScreenCall.h"

namespace Palquin::Presentation::HomePage::Home::GameStatus {

using Domain::Games::GameRound;
using Domain::Games::Questions::Question;

namespace {

// The result points into `game.rounds`, so it holds only until that vector changes; an unknown
// number gives nullptr.
GameRound* FindRound(Domain::Games::Game& game, std::int32_t roundNumber) {
    for (auto& round : game.rounds)
        if (round.roundNumber == roundNumber) return &round;
    return nullptr;
}

}  // namespace

void RoundAnswerReview::InjectServices(ServiceRunners::ServiceRunner& serviceRunner,
                                       Services::IGameHelperService& gameHelperService,
                                       Applications::IApplicationService& applicationService) {
    _serviceRunner = &serviceRunner;
    _gameHelperService = &gameHelperService;
    _applicationService = &applicationService;
}

void RoundAnswerReview::ShowQuestionInViewMode(std::int32_t roundNumber, int questionIndex, std::int64_t userId) {
    // Checked before Show casts the index to size_t, where -1 would turn into a huge value and
    // pass for a question not loaded yet.
    if (questionIndex < 0 || questionIndex > 2) throw std::out_of_range("questionIndex valid range is 0-2");
    Show(roundNumber, questionIndex, userId, false);
}

void RoundAnswerReview::Show(std::int32_t roundNumber, int questionIndex, std::int64_t userId, bool askedAgain) {
    auto match = game ? game() : nullptr;
    if (!match) return;
    GameRound* round = FindRound(*match, roundNumber);
    if (!round) return;
    const auto& questions = round->GetQuestions();
    // Index 2 needs three questions: with two on the device, 2 <= 2 holds and the round is
    // fetched.
    if (questions.size() <= static_cast<std::size_t>(questionIndex)) {
        if (!askedAgain) {
            LoadQuestionsForViewMode(roundNumber, [this, roundNumber, questionIndex, userId] {
                Show(roundNumber, questionIndex, userId, true);
            });
        } else if (_serviceRunner) {
            // Asking once more would answer the same: the round cannot be shown.
            _serviceRunner->Prompt(noQuestionsMessage, ServiceRunners::RetryMode::NoRetry,
                                   Core::Dialogs::MessageType::Error);
        }
        return;
    }
    auto question = std::make_shared<Question>(questions[static_cast<std::size_t>(questionIndex)]);
    auto answer = std::make_shared<MiniGames::Answer>();
    // A player without a turn in this round, or with fewer answers than the index, leaves `answer`
    // at its defaults, and the page still opens.
    if (const auto* turn = match->GetTurnByRound(round, userId)) {
        const auto sorted = turn->GetSortedAnswers();
        if (static_cast<std::size_t>(questionIndex) < sorted.size()) {
            answer->rightAnswered = sorted[static_cast<std::size_t>(questionIndex)].rightAnswered;
            answer->answer = sorted[static_cast<std::size_t>(questionIndex)].answer;
        }
    }
    const auto category = round->GetSelectedCategory().value_or(Domain::Enums::Category{});
    if (openQuestion)
        openQuestion(question, answer, category, [this](bool) {
            if (showPage) showPage();
        });
}

void RoundAnswerReview::LoadQuestionsForViewMode(std::int32_t roundNumber, std::function<void()> onDone) {
    auto match = game ? game() : nullptr;
    if (!match || !_serviceRunner || !_gameHelperService) return;
    const GameRound* round = FindRound(*match, roundNumber);
    if (!round) return;
    using Questions = std::vector<Question>;
    // `match` is captured beside `round` because `round` points into that match's list.
    ServiceRunners::RunScreenCall<Questions>(
        *_serviceRunner, this, false,
        [this, match, round](auto callback) { return _gameHelperService->LoadQuestions(match, *round, std::move(callback)); },
        [this, roundNumber, onDone](const Services::Infrastructure::ServiceResponse<Questions>& r) {
            if (r.isHandled) return;
            if (r.isSucceeded) {
                onDone();
                return;
            }
            // The retry may be pressed after this component is gone, so it goes through a weak
            // handle and then does nothing.
            Platform::Engine::Weak<RoundAnswerReview> self(this);
            ServiceRunners::RetryOrRestart(*_serviceRunner->Prompt(r, ServiceRunners::RetryMode::RetryOrQuit),
                                           r.isInternetNotReachable, _applicationService, [self, roundNumber, onDone] {
                                               if (auto* review = self.Get())
                                                   review->LoadQuestionsForViewMode(roundNumber, onDone);
                                           });
        });
}

}  // namespace Palquin::Presentation::HomePage::Home::GameStatus
