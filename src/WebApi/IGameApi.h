/*
 * Abstract interface through which services play turn-based matches without depending on how
 * requests are sent. NewRankedGame, NewRankedGameByCoin and GetGame report a match as a
 * GameApiOutput; later calls name it by gameId, and calls about one step add stepIndex. Each
 * operation returns a Routine and takes its callback last, with ApiCallback<> where there is no
 * result model.
 */
#pragma once

// Turn-based matches: ranked and friendly matches, steps and answers, helps,
// categories of a round, turn durations, history and unlimited matches.
//
// Services hold this interface; GameApi.h has the client (and the JSON codec).

#include "WebApi/ApiCallback.h"
#include "WebApi/Models/Games/GameModels.h"

namespace Palquin::WebApi {

class IGameApi {
public:
    using MultipleChoice = Domain::Enums::MultipleChoice;
    // Virtual, so that deleting a client through an IGameApi pointer runs the client's own
    // destructor.
    virtual ~IGameApi() = default;

    // Friendly matches are accepted, rejected and requested by user id, not by game id. The
    // callback brings no GameApiOutput, unlike the one for a new ranked game.
    virtual Routine AcceptFriendlyGame(std::int64_t userId, ApiCallback<> callback) = 0;
    virtual Routine ActiveUnlimitedGame(ApiCallback<> callback) = 0;
    virtual Routine AllowAnsweringMultipleTime(std::int64_t gameId, std::int32_t stepIndex,
                                               ApiCallback<> callback) = 0;
    virtual Routine Answer(std::int64_t gameId, std::int32_t stepIndex, MultipleChoice userAnswer,
                           ApiCallback<Models::Games::AnswerApiOutput> callback) = 0;
    // The caller names only the game and gets a list back through the callback; SelectCategory is
    // the call that sends a chosen category id.
    virtual Routine ChangeCategories(std::int64_t gameId,
                                     ApiCallback<std::vector<Models::Games::ChangeCategoriesApiOutput>> callback) = 0;
    virtual Routine DeleteFinishedGames(ApiCallback<> callback) = 0;
    virtual Routine GetCorrectAnswer(std::int64_t gameId, std::int32_t stepIndex,
                                     ApiCallback<Models::Games::CorrectAnswerApiOutput> callback) = 0;
    // This id is a 32-bit number with no game or step beside it, so a 64-bit gameId does not
    // belong here.
    virtual Routine GetDescriptiveAnswer(std::int32_t id,
                                         ApiCallback<Models::Games::GetCompleteAnswerApiOutput> callback) = 0;
    virtual Routine GetGame(std::int64_t gameId, ApiCallback<Models::Games::GameApiOutput> callback) = 0;
    virtual Routine GetGamesHistory(ApiCallback<std::vector<Models::Games::GameHistoryApiOuput>> callback) = 0;
    virtual Routine GetRecordGameGroups(
        ApiCallback<std::vector<Models::Games::GetRecordGameApiOutput>> callback) = 0;
    virtual Routine GetStep(std::int64_t gameId, std::int32_t stepIndex,
                            ApiCallback<Models::Games::GetStepApiOutput> callback) = 0;
    virtual Routine GetTurnDurations(ApiCallback<std::vector<Models::Games::GetTableApiOutput>> callback) = 0;
    virtual Routine NewRankedGame(std::int32_t turnDuration, ApiCallback<Models::Games::GameApiOutput> callback) = 0;
    // The overload is chosen by argument count: NewRankedGame(30, callback) takes the shorter
    // form, and NewRankedGame(30, std::nullopt, callback) takes this one without a mission task.
    // Implementations must therefore cope with an empty optional.
    virtual Routine NewRankedGame(std::int32_t turnDuration, std::optional<std::int64_t> missionTaskId,
                                  ApiCallback<Models::Games::GameApiOutput> callback) = 0;
    virtual Routine NewRankedGameByCoin(std::int32_t turnDuration,
                                        ApiCallback<Models::Games::GameApiOutput> callback) = 0;
    // As with NewRankedGame, both overloads are pure virtual. A class that declares just one stays
    // abstract, and its declaration hides the other from calls made through that class.
    virtual Routine NewRankedGameByCoin(std::int32_t turnDuration, std::optional<std::int64_t> missionTaskId,
                                        ApiCallback<Models::Games::GameApiOutput> callback) = 0;
    virtual Routine RejectFriendlyGame(std::int64_t userId, ApiCallback<> callback) = 0;
    virtual Routine RequestFriendlyGame(std::int64_t userId, ApiCallback<> callback) = 0;
    // Takes the bare category number, whereas GroupGameApi::StartGame takes a Category and picks
    // out its id.
    virtual Routine SelectCategory(std::int64_t gameId, std::int32_t categoryId, ApiCallback<> callback) = 0;
    virtual Routine UseExtraTime(std::int64_t gameId, std::int32_t stepIndex,
                                 ApiCallback<Models::Games::UseExtraTimeApiOutput> callback) = 0;
    // The wrong choices to remove.
    virtual Routine UseTwoWrongChoicesHint(std::int64_t gameId, std::int32_t stepIndex,
                                           ApiCallback<std::vector<MultipleChoice>> callback) = 0;
};

}  // namespace Palquin::WebApi
