/*
 * Makes one remote call for each match operation and reports through the caller's callback. A
 * method supplies three parts: a starter that sends the request through _gameApi, a mapper from
 * the web reply to the service model where there is a body, and the callback itself. RemoteCall or
 * RemoteCallPlain joins these with the shared reachability checker and response handler. Two
 * private templates cover the replies without a body and those that carry a match, and the matches
 * bought with coins wrap their callback to adjust the account first. The starters capture this, so
 * the service must outlive the calls it has begun.
 */
#include "Services/GameService.h"

#include "Services/Infrastructure/RemoteCall.h"

#include <utility>

namespace Palquin::Services {

using namespace Infrastructure;
using namespace Models::Games;
using WebApi::ApiCallback;
namespace Api = WebApi::Models::Games;

namespace {

// Out cannot be deduced from the arguments, so callers name it and leave the other two to the
// compiler. Order is kept, and an empty input gives an empty list.
template <typename Out, typename In, typename Map>
std::vector<Out> MapAll(const std::vector<In>& items, Map map) {
    std::vector<Out> out;
    out.reserve(items.size());
    for (const auto& item : items) out.push_back(map(item));
    return out;
}

// Gives the mappers the exact optional type named as the result of RemoteCall. The optional is
// filled even when the value is an empty list, so a reply with no items arrives as a list of size
// 0 and not as an empty optional.
template <typename T>
std::optional<T> Some(T value) {
    return std::optional<T>(std::move(value));
}

}  // namespace

// For requests whose reply has no body: there is no mapper, and the callback learns only how the
// call went. The template is defined in this source file, so it can be used only here, below this
// point, unless the definition moves to a header.
template <typename StartApi>
Routine GameService::Plainly(StartApi start, Plain callback) {
    return RemoteCallPlain(_internetReachabilityChecker, _serviceResponseHandler, std::move(start),
                           std::move(callback));
}

// The one place where a match reply is converted, shared by GetGame and the four ranked requests,
// so a change to the conversion reaches all of them.
template <typename StartApi>
Routine GameService::Match(StartApi start, One<GameOutput> callback) {
    // The first type is what the callback's response carries, the second what the web layer
    // delivers. The second must agree with the ApiCallback type the starter accepts.
    return RemoteCall<std::optional<GameOutput>, Api::GameApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler, std::move(start),
        [](const Api::GameApiOutput& m) { return Some(GameServiceOutput::FromApi(m)); }, std::move(callback));
}

// Returns a callback that wraps the given one. It keeps its own copy of the callback and a pointer
// to this service, both needed when the reply arrives, long after this function has returned.
IGameService::One<GameServiceOutput> GameService::DebitingExtraMatch(One<GameOutput> callback) {
    return [this, callback = std::move(callback)](const ServiceResponse<std::optional<GameOutput>>& response) {
        // The server has charged the extra match; the balance shows it before the caller runs.
        if (response.isSucceeded) {
            // Read when the reply arrives, not when the request is sent, so the price is the one
            // in the settings at that moment.
            const auto& gameData = _startupService.gameData();
            // Both the account and the game data must be present; if either is missing the balance
            // is left alone and the callback still runs. With 120 coins and a price of 50, the
            // account is set to 70.
            if (auto* account = _accountService.data(); account && gameData)
                account->coins(account->coins() - gameData->settings.additionalGameCoin);
        }
        // Runs after failures too, with the response passed on unchanged, so the caller sees
        // errors just as without the wrapper. An empty callback is skipped, but the debit above
        // has still been made.
        if (callback) callback(response);
    };
}

Routine GameService::AcceptFriendlyGame(std::int64_t userId, Plain callback) {
    // The id is captured by value, as are the arguments in the other starters, so the request does
    // not depend on this method's parameters still being alive when it is sent.
    return Plainly([this, userId](ApiCallback<> done) { return _gameApi.AcceptFriendlyGame(userId, std::move(done)); },
                   std::move(callback));
}

Routine GameService::ActiveUnlimitedGame(Plain callback) {
    return Plainly([this](ApiCallback<> done) { return _gameApi.ActiveUnlimitedGame(std::move(done)); },
                   std::move(callback));
}

// The match id and step index together point out the question; the step index alone does not say
// which match is meant.
Routine GameService::AllowAnsweringMultipleTime(std::int64_t gameId, std::int32_t stepIndex, Plain callback) {
    return Plainly(
        [this, gameId, stepIndex](ApiCallback<> done) {
            return _gameApi.AllowAnsweringMultipleTime(gameId, stepIndex, std::move(done));
        },
        std::move(callback));
}

// The reply carries the correct choice and no verdict, so the caller finds out whether the player
// was right by comparing it with the answer it sent.
Routine GameService::Answer(std::int64_t gameId, std::int32_t stepIndex, MultipleChoice userAnswer,
                            One<AnswerServiceOutput> callback) {
    return RemoteCall<std::optional<AnswerServiceOutput>, Api::AnswerApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, gameId, stepIndex, userAnswer](ApiCallback<Api::AnswerApiOutput> done) {
            return _gameApi.Answer(gameId, stepIndex, userAnswer, std::move(done));
        },
        [](const Api::AnswerApiOutput& m) { return Some(AnswerServiceOutput{m.correctAnswer}); }, std::move(callback));
}

// Reply names the web type once for the template argument, the starter and the mapper, which have
// to agree. The same pattern is used by the other list requests below.
Routine GameService::ChangeCategories(std::int64_t gameId, Many<ChangeCategoriesServiceOutput> callback) {
    using Reply = std::vector<Api::ChangeCategoriesApiOutput>;
    return RemoteCall<std::optional<std::vector<ChangeCategoriesServiceOutput>>, Reply>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, gameId](ApiCallback<Reply> done) { return _gameApi.ChangeCategories(gameId, std::move(done)); },
        [](const Reply& items) {
            // Each item is built by position, so the values must follow the order in which the
            // fields of the service model are declared.
            return Some(MapAll<ChangeCategoriesServiceOutput>(items, [](const auto& c) {
                return ChangeCategoriesServiceOutput{c.id, c.title, c.uniqueName};
            }));
        },
        std::move(callback));
}

// The reply names no deleted matches, so a caller that keeps its own list has to bring it up to
// date itself after a success.
Routine GameService::DeleteFinishedGames(Plain callback) {
    return Plainly([this](ApiCallback<> done) { return _gameApi.DeleteFinishedGames(std::move(done)); },
                   std::move(callback));
}

Routine GameService::GetRecordGameGroups(Many<RecordGameServiceOutput> callback) {
    using Reply = std::vector<Api::GetRecordGameApiOutput>;
    return RemoteCall<std::optional<std::vector<RecordGameServiceOutput>>, Reply>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this](ApiCallback<Reply> done) { return _gameApi.GetRecordGameGroups(std::move(done)); },
        [](const Reply& items) {
            return Some(MapAll<RecordGameServiceOutput>(items, [](const auto& g) {
                return RecordGameServiceOutput{g.id, g.title};
            }));
        },
        std::move(callback));
}

// Delivers the correct choice just as Answer does, but sends no choice of the player's.
Routine GameService::GetCorrectAnswer(std::int64_t gameId, std::int32_t stepIndex,
                                      One<CorrectAnswerServiceOutput> callback) {
    return RemoteCall<std::optional<CorrectAnswerServiceOutput>, Api::CorrectAnswerApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, gameId, stepIndex](ApiCallback<Api::CorrectAnswerApiOutput> done) {
            return _gameApi.GetCorrectAnswer(gameId, stepIndex, std::move(done));
        },
        [](const Api::CorrectAnswerApiOutput& m) { return Some(CorrectAnswerServiceOutput{m.correctAnswer}); },
        std::move(callback));
}

// Takes a single 32-bit id in place of the match and step pair used by the calls around it, so a
// 64-bit match id must not be passed here.
Routine GameService::GetDescriptiveAnswer(std::int32_t id, One<GetCompleteAnswerServiceOutput> callback) {
    return RemoteCall<std::optional<GetCompleteAnswerServiceOutput>, Api::GetCompleteAnswerApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, id](ApiCallback<Api::GetCompleteAnswerApiOutput> done) {
            return _gameApi.GetDescriptiveAnswer(id, std::move(done));
        },
        [](const Api::GetCompleteAnswerApiOutput& m) {
            return Some(GetCompleteAnswerServiceOutput{m.descriptiveAnswer, m.source});
        },
        std::move(callback));
}

// Fetches a match without changing the coin balance, since the callback goes to Match unwrapped.
Routine GameService::GetGame(std::int64_t gameId, One<GameOutput> callback) {
    return Match(
        [this, gameId](ApiCallback<Api::GameApiOutput> done) { return _gameApi.GetGame(gameId, std::move(done)); },
        std::move(callback));
}

Routine GameService::GetGamesHistory(Many<GameHistoryServiceOuput> callback) {
    using Reply = std::vector<Api::GameHistoryApiOuput>;
    return RemoteCall<std::optional<std::vector<GameHistoryServiceOuput>>, Reply>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this](ApiCallback<Reply> done) { return _gameApi.GetGamesHistory(std::move(done)); },
        [](const Reply& items) {
            return Some(MapAll<GameHistoryServiceOuput>(items, [](const Api::GameHistoryApiOuput& h) {
                // Filled field by field rather than by position, because the opponent is set only
                // under a condition.
                GameHistoryServiceOuput out;
                out.endDate = h.endDate;
                out.isGameStarter = h.isGameStarter;
                // A past match may come without an opponent. The field then stays as it was
                // constructed, and reading through the missing value is avoided.
                if (h.opponent)
                    out.opponent =
                        GameHistoryServiceOuput::OpponentModel{h.opponent->avatar, h.opponent->displayName,
                                                               h.opponent->id, h.opponent->level, h.opponent->points};
                out.points = h.points;
                out.receivedCoins = h.receivedCoins;
                out.receivedExperience = h.receivedExperience;
                out.receivedScore = h.receivedScore;
                out.state = h.state;
                out.type = h.type;
                return out;
            }));
        },
        std::move(callback));
}

// The step is converted by the model's own FromApi, so a new field in the reply is added there and
// not in this method.
Routine GameService::GetStep(std::int64_t gameId, std::int32_t stepIndex, One<GetStepServiceOutput> callback) {
    return RemoteCall<std::optional<GetStepServiceOutput>, Api::GetStepApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, gameId, stepIndex](ApiCallback<Api::GetStepApiOutput> done) {
            return _gameApi.GetStep(gameId, stepIndex, std::move(done));
        },
        [](const Api::GetStepApiOutput& m) { return Some(GetStepServiceOutput::FromApi(m)); },
        std::move(callback));
}

// Passes the callback on as it is, so starting a match this way leaves the local coin balance
// untouched; the ByCoin versions differ in exactly this.
Routine GameService::NewRankedGame(std::int32_t turnDuration, One<GameOutput> callback) {
    return Match(
        [this, turnDuration](ApiCallback<Api::GameApiOutput> done) {
            return _gameApi.NewRankedGame(turnDuration, std::move(done));
        },
        std::move(callback));
}

// The task id is handed to the web layer even when it is empty. This reaches a different overload
// there from the version without a task, so the two are separate requests as far as this class is
// concerned.
Routine GameService::NewRankedGame(std::int32_t turnDuration, std::optional<std::int64_t> missionTaskId,
                                   One<GameOutput> callback) {
    return Match(
        [this, turnDuration, missionTaskId](ApiCallback<Api::GameApiOutput> done) {
            return _gameApi.NewRankedGame(turnDuration, missionTaskId, std::move(done));
        },
        std::move(callback));
}

// The debit is tied to the reply, not to the sending: a request that fails leaves the balance as
// it was, and one that succeeds lowers it once before the caller's callback runs.
Routine GameService::NewRankedGameByCoin(std::int32_t turnDuration, One<GameOutput> callback) {
    return Match(
        [this, turnDuration](ApiCallback<Api::GameApiOutput> done) {
            return _gameApi.NewRankedGameByCoin(turnDuration, std::move(done));
        },
        DebitingExtraMatch(std::move(callback)));
}

Routine GameService::NewRankedGameByCoin(std::int32_t turnDuration, std::optional<std::int64_t> missionTaskId,
                                         One<GameOutput> callback) {
    return Match(
        [this, turnDuration, missionTaskId](ApiCallback<Api::GameApiOutput> done) {
            // The wrapper is the same as in the version without a task, so the price does not
            // depend on the mission. A further paid request has to wrap its callback too, or the
            // shown balance would stay too high until the account is next refreshed.
            return _gameApi.NewRankedGameByCoin(turnDuration, missionTaskId, std::move(done));
        },
        DebitingExtraMatch(std::move(callback)));
}

// Each entry pairs a duration with its title, kept in the order the server sent them, so a list on
// screen can follow that order directly.
Routine GameService::GetTurnDurations(Many<TableServiceOutput> callback) {
    using Reply = std::vector<Api::GetTableApiOutput>;
    return RemoteCall<std::optional<std::vector<TableServiceOutput>>, Reply>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this](ApiCallback<Reply> done) { return _gameApi.GetTurnDurations(std::move(done)); },
        [](const Reply& items) {
            return Some(MapAll<TableServiceOutput>(items, [](const auto& t) {
                return TableServiceOutput{t.turnDuration, t.title};
            }));
        },
        std::move(callback));
}

Routine GameService::RejectFriendlyGame(std::int64_t requesterId, Plain callback) {
    return Plainly(
        [this, requesterId](ApiCallback<> done) { return _gameApi.RejectFriendlyGame(requesterId, std::move(done)); },
        std::move(callback));
}

Routine GameService::RequestFriendlyGame(std::int64_t userId, Plain callback) {
    return Plainly([this, userId](ApiCallback<> done) { return _gameApi.RequestFriendlyGame(userId, std::move(done)); },
                   std::move(callback));
}

// Only the category's id is sent and nothing comes back but the outcome, so the caller must record
// the chosen category in its own round after a success.
Routine GameService::SelectCategory(std::int64_t gameId, std::int32_t categoryId, Plain callback) {
    return Plainly([this, gameId, categoryId](
                       ApiCallback<> done) { return _gameApi.SelectCategory(gameId, categoryId, std::move(done)); },
                   std::move(callback));
}

// The remaining seconds come from the server's reply and are passed on unchanged. No coins are
// taken from the account here; in this class only the matches bought with coins do that.
Routine GameService::UseExtraTime(std::int64_t gameId, std::int32_t stepIndex,
                                  One<UseExtraTimeServiceOutput> callback) {
    return RemoteCall<std::optional<UseExtraTimeServiceOutput>, Api::UseExtraTimeApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, gameId, stepIndex](ApiCallback<Api::UseExtraTimeApiOutput> done) {
            return _gameApi.UseExtraTime(gameId, stepIndex, std::move(done));
        },
        [](const Api::UseExtraTimeApiOutput& m) { return Some(UseExtraTimeServiceOutput{m.remainingSeconds}); },
        std::move(callback));
}

// The choices have the same type on both sides, so they need no conversion. The mapper receives
// them by const reference, and passing them to Some makes the copy that the response then owns.
Routine GameService::UseToWrongChoicesHint(std::int64_t gameId, std::int32_t stepIndex, Many<MultipleChoice> callback) {
    using Reply = std::vector<MultipleChoice>;
    return RemoteCall<std::optional<Reply>, Reply>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, gameId, stepIndex](ApiCallback<Reply> done) {
            return _gameApi.UseTwoWrongChoicesHint(gameId, stepIndex, std::move(done));
        },
        [](const Reply& choices) { return Some(choices); }, std::move(callback));
}

}  // namespace Palquin::Services
