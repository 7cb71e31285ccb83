#include "WebApi/GameApi.h"

namespace Palquin::WebApi {

using namespace Models::Games;
using Models::Shared::StepOf;

namespace {

TurnDurationApiInput DurationOf(std::int32_t turnDuration, std::optional<std::int64_t> missionTaskId) {
    TurnDurationApiInput input;
    input.turnDuration = turnDuration;
    input.missionTaskId = missionTaskId;
    return input;
}

Models::Shared::UserReference UserOf(std::int64_t userId) {
    Models::Shared::UserReference input;
    input.userId = userId;
    return input;
}

QueryPairs StepQuery(std::int64_t gameId, std::int32_t stepIndex) {
    return {"gameId", gameId, "index", stepIndex};
}

}  // namespace

Routine GameApi::AcceptFriendlyGame(std::int64_t userId, ApiCallback<> callback) {
    return Post("TurnBasedGames/AcceptFriendlyGame", RequesterApiInput(UserOf(userId)), Replayed::Yes,
                std::move(callback));
}

Routine GameApi::ActiveUnlimitedGame(ApiCallback<> callback) {
    return PostNone("TurnBasedGames/ActiveUnlimitedGame", Replayed::Yes, std::move(callback));
}

Routine GameApi::AllowAnsweringMultipleTime(std::int64_t gameId, std::int32_t stepIndex, ApiCallback<> callback) {
    return Post("TurnBasedGames/AllowAnsweringMultipleTime", StepOf(gameId, stepIndex), Replayed::No,
                std::move(callback));
}

Routine GameApi::Answer(std::int64_t gameId, std::int32_t stepIndex, MultipleChoice userAnswer,
                        ApiCallback<AnswerApiOutput> callback) {
    AnswerApiInput input;
    input.gameId = gameId;
    input.index = stepIndex;
    input.userAnswer = userAnswer;
    return Post<AnswerApiOutput>("TurnBasedGames/Answer", input, Replayed::No, std::move(callback));
}

Routine GameApi::ChangeCategories(std::int64_t gameId, ApiCallback<std::vector<ChangeCategoriesApiOutput>> callback) {
    ChangeCategoriesApiInput input;
    input.gameId = gameId;
    return Post<std::vector<ChangeCategoriesApiOutput>>("TurnBasedGames/ChangeCategories", input, Replayed::Yes,
                                                        std::move(callback));
}

Routine GameApi::DeleteFinishedGames(ApiCallback<> callback) {
    return PostNone("TurnBasedGames/DeleteFinishedGames", Replayed::No, std::move(callback));
}

Routine GameApi::GetCorrectAnswer(std::int64_t gameId, std::int32_t stepIndex,
                                  ApiCallback<CorrectAnswerApiOutput> callback) {
    return Get<CorrectAnswerApiOutput>("TurnBasedGames/GetCorrectAnswer", StepQuery(gameId, stepIndex), Replayed::No,
                                       std::move(callback));
}

Routine GameApi::GetDescriptiveAnswer(std::int32_t id, ApiCallback<GetCompleteAnswerApiOutput> callback) {
    return Get<GetCompleteAnswerApiOutput>("TurnBasedGames/GetDescriptiveAnswer", {"id", id},
                                           Replayed::No, std::move(callback));
}

Routine GameApi::GetGame(std::int64_t gameId, ApiCallback<GameApiOutput> callback) {
    return Get<GameApiOutput>("TurnBasedGames/GetGame", {"gameId", gameId}, Replayed::No,
                              std::move(callback));
}

Routine GameApi::GetGamesHistory(ApiCallback<std::vector<GameHistoryApiOuput>> callback) {
    return Get<std::vector<GameHistoryApiOuput>>("TurnBasedGames/GetGameHistories", {}, Replayed::No,
                                                 std::move(callback));
}

Routine GameApi::GetRecordGameGroups(ApiCallback<std::vector<GetRecordGameApiOutput>> callback) {
    return Get<std::vector<GetRecordGameApiOutput>>("TurnBasedGames/GetRecordGameGroups", {}, Replayed::Yes,
                                                    std::move(callback));
}

Routine GameApi::GetStep(std::int64_t gameId, std::int32_t stepIndex, ApiCallback<GetStepApiOutput> callback) {
    return Get<GetStepApiOutput>("TurnBasedGames/GetStep", StepQuery(gameId, stepIndex), Replayed::Yes,
                                 std::move(callback));
}

Routine GameApi::GetTurnDurations(ApiCallback<std::vector<GetTableApiOutput>> callback) {
    return Get<std::vector<GetTableApiOutput>>("TurnBasedGames/GetTurnDurations", {}, Replayed::Yes,
                                               std::move(callback));
}

Routine GameApi::NewRankedGame(std::int32_t turnDuration, ApiCallback<GameApiOutput> callback) {
    return NewRankedGame(turnDuration, std::nullopt, std::move(callback));
}

Routine GameApi::NewRankedGame(std::int32_t turnDuration, std::optional<std::int64_t> missionTaskId,
                               ApiCallback<GameApiOutput> callback) {
    return Post<GameApiOutput>("TurnBasedGames/NewRankedGame", DurationOf(turnDuration, missionTaskId),
                               Replayed::Yes, std::move(callback));
}

Routine GameApi::NewRankedGameByCoin(std::int32_t turnDuration, ApiCallback<GameApiOutput> callback) {
    return NewRankedGameByCoin(turnDuration, std::nullopt, std::move(callback));
}

Routine GameApi::NewRankedGameByCoin(std::int32_t turnDuration, std::optional<std::int64_t> missionTaskId,
                                     ApiCallback<GameApiOutput> callback) {
    return Post<GameApiOutput>("TurnBasedGames/NewRankedGameByCoin", DurationOf(turnDuration, missionTaskId),
                               Replayed::Yes, std::move(callback));
}

Routine GameApi::RejectFriendlyGame(std::int64_t userId, ApiCallback<> callback) {
    return Post("TurnBasedGames/RejectFriendlyGame", RequesterApiInput(UserOf(userId)), Replayed::Yes,
                std::move(callback));
}

Routine GameApi::RequestFriendlyGame(std::int64_t userId, ApiCallback<> callback) {
    return Post("TurnBasedGames/RequestFriendlyGame", RequestFriendlyMatchApiInput(UserOf(userId)), Replayed::Yes,
                std::move(callback));
}

Routine GameApi::SelectCategory(std::int64_t gameId, std::int32_t categoryId, ApiCallback<> callback) {
    SelectCategoryApiInput input;
    input.gameId = gameId;
    input.categoryId = categoryId;
    return Post("TurnBasedGames/SelectCategory", input, Replayed::Yes, std::move(callback));
}

Routine GameApi::UseExtraTime(std::int64_t gameId, std::int32_t stepIndex, ApiCallback<UseExtraTimeApiOutput> callback) {
    return Post<UseExtraTimeApiOutput>("TurnBasedGames/UseExtraTime", StepOf(gameId, stepIndex), Replayed::No,
                                       std::move(callback));
}

Routine GameApi::UseTwoWrongChoicesHint(std::int64_t gameId, std::int32_t stepIndex,
                                        ApiCallback<std::vector<MultipleChoice>> callback) {
    return Post<std::vector<MultipleChoice>>("TurnBasedGames/UseTwoWrongChoicesHint", StepOf(gameId, stepIndex),
                                             Replayed::No, std::move(callback));
}

Routine GameApi::GetGameChat(std::int64_t gameId, ApiCallback<GameChatApiOutput> callback) {
    return Get<GameChatApiOutput>("TurnBasedGames/GetGameChat", {"gameId", gameId}, Replayed::No,
                                  std::move(callback));
}

}  // namespace Palquin::WebApi
