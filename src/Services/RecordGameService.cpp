#include "Services/RecordGameService.h"

#include "Services/Infrastructure/RemoteCall.h"

#include <utility>

namespace Palquin::Services {

using namespace Infrastructure;
using namespace Models::RecordGame;
using WebApi::ApiCallback;
namespace Api = WebApi::Models::RecordGame;

template <typename StartApi>
Routine RecordGameService::Plainly(StartApi start, Plain callback) {
    return RemoteCallPlain(_internetReachabilityChecker, _serviceResponseHandler, std::move(start),
                           std::move(callback));
}

Routine RecordGameService::Answer(std::int64_t gameId, std::int32_t stepIndex, MultipleChoice userAnswer,
                                  One<AnswerServiceOutput> callback) {
    return RemoteCall<std::optional<AnswerServiceOutput>, Api::AnswerApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, gameId, stepIndex, userAnswer](ApiCallback<Api::AnswerApiOutput> done) {
            return recordGameApi_.Answer(gameId, stepIndex, userAnswer, std::move(done));
        },
        [](const Api::AnswerApiOutput& m) { return std::optional(AnswerServiceOutput{m.correctAnswer}); },
        std::move(callback));
}

Routine RecordGameService::GetCorrectAnswer(std::int64_t gameId, std::int32_t stepIndex,
                                            One<CorrectAnswerServiceOutput> callback) {
    return RemoteCall<std::optional<CorrectAnswerServiceOutput>, Api::CorrectAnswerApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, gameId, stepIndex](ApiCallback<Api::CorrectAnswerApiOutput> done) {
            return recordGameApi_.GetCorrectAnswer(gameId, stepIndex, std::move(done));
        },
        [](const Api::CorrectAnswerApiOutput& m) { return std::optional(CorrectAnswerServiceOutput{m.correctAnswer}); },
        std::move(callback));
}

Routine RecordGameService::GetStep(std::int64_t gameId, std::int32_t stepIndex, One<GetStepServiceOutput> callback) {
    return RemoteCall<std::optional<GetStepServiceOutput>, Api::GetStepApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, gameId, stepIndex](ApiCallback<Api::GetStepApiOutput> done) {
            return recordGameApi_.GetStep(gameId, stepIndex, std::move(done));
        },
        [](const Api::GetStepApiOutput& m) { return std::optional(GetStepServiceOutput::FromApi(m)); },
        std::move(callback));
}

Routine RecordGameService::GetLastGameState(std::int64_t gameId, One<GetLastGameStateServiceOutput> callback) {
    return RemoteCall<std::optional<GetLastGameStateServiceOutput>, Api::GetLastGameStateApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, gameId](ApiCallback<Api::GetLastGameStateApiOutput> done) {
            return recordGameApi_.GetLastGameState(gameId, std::move(done));
        },
        [](const Api::GetLastGameStateApiOutput& m) {
            return std::optional(GetLastGameStateServiceOutput{m.CanContinue, m.ContinueCoin, m.StepCount});
        },
        std::move(callback));
}

Routine RecordGameService::NewRecordGame(std::optional<std::int32_t> categoryId, One<NewGameServiceOutput> callback) {
    return NewRecordGame(categoryId, std::nullopt, std::move(callback));
}

Routine RecordGameService::NewRecordGame(std::optional<std::int32_t> categoryId,
                                         std::optional<std::int64_t> missionTaskId,
                                         One<NewGameServiceOutput> callback) {
    return RemoteCall<std::optional<NewGameServiceOutput>, Api::NewGameApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, categoryId, missionTaskId](ApiCallback<Api::NewGameApiOutput> done) {
            return missionTaskId ? recordGameApi_.NewRecordGame(categoryId, missionTaskId, std::move(done))
                                 : recordGameApi_.NewRecordGame(categoryId, std::move(done));
        },
        [](const Api::NewGameApiOutput& m) { return std::optional(NewGameServiceOutput{m.gameId}); },
        // The server has taken the entry price; every shown balance drops before the caller runs.
        [this](const HttpResponse<Api::NewGameApiOutput>& reply, const std::optional<NewGameServiceOutput>&) {
            if (!reply.payload || reply.resultCode != ApiResultCode::Ok) return;
            const auto& gameData = _startupService.gameData();
            if (auto* account = _accountService.data(); account && gameData)
                account->coins(account->coins() - gameData->settings.recordGameCoins);
        },
        std::move(callback));
}

Routine RecordGameService::UseExtraTime(std::int64_t gameId, std::int32_t stepIndex,
                                        One<UseExtraTimeServiceOutput> callback) {
    return RemoteCall<std::optional<UseExtraTimeServiceOutput>, Api::UseExtraTimeApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, gameId, stepIndex](ApiCallback<Api::UseExtraTimeApiOutput> done) {
            return recordGameApi_.UseExtraTime(gameId, stepIndex, std::move(done));
        },
        [](const Api::UseExtraTimeApiOutput& m) {
            return std::optional(UseExtraTimeServiceOutput{m.remainingSeconds});
        },
        std::move(callback));
}

Routine RecordGameService::UseToWrongChoicesHint(std::int64_t gameId, std::int32_t stepIndex,
                                                 Many<MultipleChoice> callback) {
    using Reply = std::vector<MultipleChoice>;
    return RemoteCall<std::optional<Reply>, Reply>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, gameId, stepIndex](ApiCallback<Reply> done) {
            return recordGameApi_.UseTwoWrongChoicesHint(gameId, stepIndex, std::move(done));
        },
        [](const Reply& choices) { return std::optional(choices); }, std::move(callback));
}

Routine RecordGameService::GetCagetories(Many<GetCategoriesServiceOutput> callback) {
    using Reply = std::vector<Api::RecordSubjectsApiOutput>;
    return RemoteCall<std::optional<std::vector<GetCategoriesServiceOutput>>, Reply>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this](ApiCallback<Reply> done) { return recordGameApi_.GetCategories(std::move(done)); },
        [](const Reply& items) {
            std::vector<GetCategoriesServiceOutput> out;
            out.reserve(items.size());
            for (const auto& c : items)
                out.push_back({std::optional(c.id), c.grade, c.title, c.uniqName, c.isSpecial});
            return std::optional(std::move(out));
        },
        std::move(callback));
}

// Like every other call it goes through the central handling, so an invalid
// token here clears the stored token as anywhere else.
Routine RecordGameService::AllowAnsweringMultipleTime(std::int64_t gameId, std::int32_t stepIndex, Plain callback) {
    return Plainly(
        [this, gameId, stepIndex](ApiCallback<> done) {
            return recordGameApi_.AllowAnsweringMultipleTime(gameId, stepIndex, std::move(done));
        },
        std::move(callback));
}

Routine RecordGameService::Continue(std::int64_t gameId, Plain callback) {
    return Plainly([this, gameId](ApiCallback<> done) { return recordGameApi_.Continue(gameId, std::move(done)); },
                   std::move(callback));
}

Routine RecordGameService::Finish(std::int64_t gameId, std::int32_t stepIndex, Plain callback) {
    return Plainly(
        [this, gameId, stepIndex](ApiCallback<> done) {
            return recordGameApi_.Finish(gameId, stepIndex, std::move(done));
        },
        std::move(callback));
}

Routine RecordGameService::GetTopUsers(Many<TopUserServiceOutput> callback) {
    using Reply = std::vector<Api::TopUserApiOutput>;
    return RemoteCall<std::optional<std::vector<TopUserServiceOutput>>, Reply>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this](ApiCallback<Reply> done) { return recordGameApi_.GetTopUsers(std::move(done)); },
        [](const Reply& items) {
            // The reply is the ranking itself; the place in it is the rank.
            std::vector<TopUserServiceOutput> out;
            out.reserve(items.size());
            std::int32_t rank = 0;
            for (const auto& u : items) out.push_back({u.avatar, u.displayName, u.level, u.score, ++rank, u.userId});
            return std::optional(std::move(out));
        },
        std::move(callback));
}

}  // namespace Palquin::Services
