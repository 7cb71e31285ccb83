/*
 * Sends the calls of a group match: reading current and past games, getting ready and searching,
 * starting a game, and then working through its steps. Step reads take their query from StepQuery
 * and step posts take their body from StepOf, so both name a step by game id and index. Only
 * SetReadyState, StartSearching and StopSearching are marked Replayed::Yes; starting a game,
 * answering and using a help are not kept for replay.
 */
#include "WebApi/GroupGameApi.h"

namespace Palquin::WebApi {

using namespace Models::GroupGames;

namespace {

// The helps leave `userAnswer` at A, which is still written (as 0).
GroupGameAnswerApiInput StepOf(std::int64_t gameId, std::int32_t index) {
    // StepOf(42, 3) gives gameId 42, index 3 and the default answer. Answer replaces that default,
    // while the helps send it as it is.
    GroupGameAnswerApiInput input;
    input.gameId = gameId;
    input.index = index;
    return input;
}

// The pairs are a flat list in which each key is followed by its value: StepQuery(42, 3) stands
// for gameId=42 and index=3, so a new entry must add both parts.
QueryPairs StepQuery(std::int64_t gameId, std::int32_t index) {
    return {"gameId", gameId, "index", index};
}

}  // namespace

Routine GroupGameApi::GetCurrentGame(ApiCallback<GroupGameApiOutput> callback) {
    return Get<GroupGameApiOutput>("GroupGames/GetCurrentGame", {}, Replayed::No, std::move(callback));
}

// The list has its own row type, while GetGameHistory reports one game as the GroupGameApiOutput
// that GetCurrentGame also uses, so a past and a current game can be handled alike.
Routine GroupGameApi::GetGameHistories(ApiCallback<std::vector<GroupGameHistoryApiOutput>> callback) {
    return Get<std::vector<GroupGameHistoryApiOutput>>("GroupGames/GetGameHistories", {}, Replayed::No,
                                                       std::move(callback));
}

Routine GroupGameApi::GetGameHistory(std::int64_t gameId, ApiCallback<GroupGameApiOutput> callback) {
    return Get<GroupGameApiOutput>("GroupGames/GetGameHistory", {"gameId", gameId}, Replayed::No,
                                   std::move(callback));
}

Routine GroupGameApi::GetGroupState(ApiCallback<GroupStateApiOutput> callback) {
    return Get<GroupStateApiOutput>("GroupGames/GetGroupState", {}, Replayed::No, std::move(callback));
}

// Takes a round id and not a game id: roundId 5 and userId 9 are sent as roundId=5 and userId=9.
Routine GroupGameApi::GetTurnDetails(std::int64_t roundId, std::int64_t userId,
                                     ApiCallback<std::vector<TurnDetailsApiOutput>> callback) {
    return Get<std::vector<TurnDetailsApiOutput>>("GroupGames/GetTurnDetails",
                                                  {"roundId", roundId, "userId", userId},
                                                  Replayed::No, std::move(callback));
}

Routine GroupGameApi::SetReadyState(bool isReady, ApiCallback<> callback) {
    SetReadyStateApiInput input;
    input.isReady = isReady;
    return Post("GroupGames/SetReadyState", input, Replayed::Yes, std::move(callback));
}

// Only the id of the category is sent. Unlike the ready and searching calls, a start is marked
// Replayed::No, so it is not kept to be sent again later.
Routine GroupGameApi::StartGame(Domain::Enums::Category category, ApiCallback<> callback) {
    StartGameApiInput input;
    input.categoryId = category.id;
    return Post("GroupGames/StartGame", input, Replayed::No, std::move(callback));
}

Routine GroupGameApi::StartSearching(std::vector<std::int64_t> userIds, ApiCallback<> callback) {
    StartSearchingApiInput input;
    input.userIds = std::move(userIds);
    return Post("GroupGames/StartSearching", std::move(input), Replayed::Yes, std::move(callback));
}

Routine GroupGameApi::StopSearching(ApiCallback<> callback) {
    return PostNone("GroupGames/StopSearching", Replayed::Yes, std::move(callback));
}

// Starts from the body shared with the helps, then overwrites userAnswer. The assignment has to
// follow StepOf: without it, whatever the player chose would go out as A.
Routine GroupGameApi::Answer(std::int64_t gameId, std::int32_t index, MultipleChoice userAnswer,
                             ApiCallback<GroupAnswerApiOutput> callback) {
    GroupGameAnswerApiInput input = StepOf(gameId, index);
    input.userAnswer = userAnswer;
    return Post<GroupAnswerApiOutput>("GroupGames/Answer", input, Replayed::No, std::move(callback));
}

Routine GroupGameApi::GetStep(std::int64_t gameId, std::int32_t index, ApiCallback<GroupGetStepApiOutput> callback) {
    return Get<GroupGetStepApiOutput>("GroupGames/GetStep", StepQuery(gameId, index), Replayed::No,
                                      std::move(callback));
}

Routine GroupGameApi::GetCorrectAnswer(std::int64_t gameId, std::int32_t index,
                                       ApiCallback<GroupCorrectAnswerApiOutput> callback) {
    return Get<GroupCorrectAnswerApiOutput>("GroupGames/GetCorrectAnswer", StepQuery(gameId, index), Replayed::No,
                                            std::move(callback));
}

// The body type is the one Answer sends, so only the route tells the server that this is a help
// and not an answer of A.
Routine GroupGameApi::UseExtraTime(std::int64_t gameId, std::int32_t index,
                                   ApiCallback<GroupUseExtraTimeApiOutput> callback) {
    return Post<GroupUseExtraTimeApiOutput>("GroupGames/UseExtraTime", StepOf(gameId, index), Replayed::No,
                                            std::move(callback));
}

Routine GroupGameApi::AllowAnsweringMultipleTime(std::int64_t gameId, std::int32_t index, ApiCallback<> callback) {
    return Post("GroupGames/AllowAnsweringMultipleTime", StepOf(gameId, index), Replayed::No, std::move(callback));
}

// The route is spelled UseTwoWrongChoicesHint, which differs from the method name, so the string
// must be kept as it is and not derived from the method.
Routine GroupGameApi::UseToWrongChoicesHint(std::int64_t gameId, std::int32_t index,
                                            ApiCallback<std::vector<MultipleChoice>> callback) {
    return Post<std::vector<MultipleChoice>>("GroupGames/UseTwoWrongChoicesHint", StepOf(gameId, index),
                                             Replayed::No, std::move(callback));
}

}  // namespace Palquin::WebApi
