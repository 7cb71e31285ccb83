#include "WebApi/RecordGameApi.h"

namespace Palquin::WebApi {

using namespace Models::RecordGame;
using Models::Shared::StepOf;

namespace {

QueryPairs StepQuery(std::int64_t gameId, std::int32_t stepIndex) {
    return {"gameId", gameId, "index", stepIndex};
}

}  // namespace

Routine RecordGameApi::Answer(std::int64_t gameId, std::int32_t stepIndex, MultipleChoice userAnswer,
                              ApiCallback<AnswerApiOutput> callback) {
    AnswerApiInput input;
    input.gameId = gameId;
    input.index = stepIndex;
    input.userAnswer = userAnswer;
    return Post<AnswerApiOutput>("RecordGames/Answer", input, Replayed::No, std::move(callback));
}

Routine RecordGameApi::GetCorrectAnswer(std::int64_t gameId, std::int32_t stepIndex,
                                        ApiCallback<CorrectAnswerApiOutput> callback) {
    return Get<CorrectAnswerApiOutput>("RecordGames/GetCorrectAnswer", StepQuery(gameId, stepIndex), Replayed::No,
                                       std::move(callback));
}

Routine RecordGameApi::GetStep(std::int64_t gameId, std::int32_t stepIndex, ApiCallback<GetStepApiOutput> callback) {
    return Get<GetStepApiOutput>("RecordGames/GetStep", StepQuery(gameId, stepIndex), Replayed::No,
                                 std::move(callback));
}

Routine RecordGameApi::GetLastGameState(std::int64_t gameId, ApiCallback<GetLastGameStateApiOutput> callback) {
    return Get<GetLastGameStateApiOutput>("RecordGames/GetLastGameState", {"gameId", gameId},
                                          Replayed::No, std::move(callback));
}

Routine RecordGameApi::NewRecordGame(std::optional<std::int32_t> categoryId, ApiCallback<NewGameApiOutput> callback) {
    return NewRecordGame(categoryId, std::nullopt, std::move(callback));
}

Routine RecordGameApi::NewRecordGame(std::optional<std::int32_t> categoryId, std::optional<std::int64_t> missionTaskId,
                                     ApiCallback<NewGameApiOutput> callback) {
    NewRecordGameApiInput input;
    input.categoryId = categoryId;
    input.missionTaskId = missionTaskId;
    return Post<NewGameApiOutput>("RecordGames/NewRecordGame", input, Replayed::No, std::move(callback));
}

Routine RecordGameApi::UseExtraTime(std::int64_t gameId, std::int32_t stepIndex,
                                    ApiCallback<UseExtraTimeApiOutput> callback) {
    return Post<UseExtraTimeApiOutput>("RecordGames/UseExtraTime", StepOf(gameId, stepIndex), Replayed::No,
                                       std::move(callback));
}

Routine RecordGameApi::UseTwoWrongChoicesHint(std::int64_t gameId, std::int32_t stepIndex,
                                              ApiCallback<std::vector<MultipleChoice>> callback) {
    return Post<std::vector<MultipleChoice>>("RecordGames/UseTwoWrongChoicesHint", StepOf(gameId, stepIndex),
                                             Replayed::No, std::move(callback));
}

Routine RecordGameApi::GetCategories(ApiCallback<std::vector<RecordSubjectsApiOutput>> callback) {
    return Get<std::vector<RecordSubjectsApiOutput>>("RecordGames/GetCategories", {}, Replayed::No,
                                                     std::move(callback));
}

Routine RecordGameApi::AllowAnsweringMultipleTime(std::int64_t gameId, std::int32_t stepIndex,
                                                  ApiCallback<> callback) {
    return Post("RecordGames/AllowAnsweringMultipleTime", StepOf(gameId, stepIndex), Replayed::No,
                std::move(callback));
}

Routine RecordGameApi::Continue(std::int64_t gameId, ApiCallback<> callback) {
    return Post("RecordGames/Continue", StepOf(gameId, 0), Replayed::No, std::move(callback));
}

Routine RecordGameApi::Finish(std::int64_t gameId, std::int32_t stepIndex, ApiCallback<> callback) {
    return Post("RecordGames/Finish", StepOf(gameId, stepIndex), Replayed::No, std::move(callback));
}

Routine RecordGameApi::GetTopUsers(ApiCallback<std::vector<TopUserApiOutput>> callback) {
    return Get<std::vector<TopUserApiOutput>>("RecordGames/GetTopUsers", {}, Replayed::No, std::move(callback));
}

}  // namespace Palquin::WebApi
