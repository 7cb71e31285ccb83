#pragma once

// Group-versus-group matches: the group's match state and ready flags, the
// search for an opposing group, starting a turn, current and past matches, the
// questions of a turn, and the question steps with their helps.
//
// Services hold this interface; GroupGameApi.h has the client (and the JSON codec).

#include "WebApi/ApiCallback.h"
#include "WebApi/Models/GroupGames/GroupGameModels.h"

namespace Palquin::WebApi {

class IGroupGameApi {
public:
    using MultipleChoice = Domain::Enums::MultipleChoice;
    virtual ~IGroupGameApi() = default;

    virtual Routine GetCurrentGame(ApiCallback<Models::GroupGames::GroupGameApiOutput> callback) = 0;
    virtual Routine GetGameHistories(
        ApiCallback<std::vector<Models::GroupGames::GroupGameHistoryApiOutput>> callback) = 0;
    virtual Routine GetGameHistory(std::int64_t gameId,
                                   ApiCallback<Models::GroupGames::GroupGameApiOutput> callback) = 0;
    virtual Routine GetGroupState(ApiCallback<Models::GroupGames::GroupStateApiOutput> callback) = 0;
    virtual Routine GetTurnDetails(std::int64_t roundId, std::int64_t userId,
                                   ApiCallback<std::vector<Models::GroupGames::TurnDetailsApiOutput>> callback) = 0;
    virtual Routine SetReadyState(bool isReady, ApiCallback<> callback) = 0;
    // Sends only the category's id.
    virtual Routine StartGame(Domain::Enums::Category category, ApiCallback<> callback) = 0;
    // The members in the order given, written as an array even when empty.
    virtual Routine StartSearching(std::vector<std::int64_t> userIds, ApiCallback<> callback) = 0;
    virtual Routine StopSearching(ApiCallback<> callback) = 0;
    virtual Routine Answer(std::int64_t gameId, std::int32_t index, MultipleChoice userAnswer,
                           ApiCallback<Models::GroupGames::GroupAnswerApiOutput> callback) = 0;
    virtual Routine GetStep(std::int64_t gameId, std::int32_t index,
                            ApiCallback<Models::GroupGames::GroupGetStepApiOutput> callback) = 0;
    virtual Routine GetCorrectAnswer(std::int64_t gameId, std::int32_t index,
                                     ApiCallback<Models::GroupGames::GroupCorrectAnswerApiOutput> callback) = 0;
    virtual Routine UseExtraTime(std::int64_t gameId, std::int32_t index,
                                 ApiCallback<Models::GroupGames::GroupUseExtraTimeApiOutput> callback) = 0;
    virtual Routine AllowAnsweringMultipleTime(std::int64_t gameId, std::int32_t index, ApiCallback<> callback) = 0;
    // The wrong choices to hide; the path is spelled "UseTwoWrongChoicesHint".
    virtual Routine UseToWrongChoicesHint(std::int64_t gameId, std::int32_t index,
                                          ApiCallback<std::vector<MultipleChoice>> callback) = 0;
};

}  // namespace Palquin::WebApi
