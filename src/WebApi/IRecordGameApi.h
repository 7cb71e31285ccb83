#pragma once

// The single-player record game: subjects, a new game, steps, answers, the
// three helps, continuing or finishing, and the top list. Nothing here is kept
// for replay, so a failed request is never sent again at start-up.
//
// Services hold this interface; RecordGameApi.h has the client (and the JSON codec).

#include "WebApi/ApiCallback.h"
#include "WebApi/Models/RecordGame/RecordGameModels.h"

namespace Palquin::WebApi {

class IRecordGameApi {
public:
    using MultipleChoice = Domain::Enums::MultipleChoice;
    virtual ~IRecordGameApi() = default;

    virtual Routine Answer(std::int64_t gameId, std::int32_t stepIndex, MultipleChoice userAnswer,
                           ApiCallback<Models::RecordGame::AnswerApiOutput> callback) = 0;
    virtual Routine GetCorrectAnswer(std::int64_t gameId, std::int32_t stepIndex,
                                     ApiCallback<Models::RecordGame::CorrectAnswerApiOutput> callback) = 0;
    virtual Routine GetStep(std::int64_t gameId, std::int32_t stepIndex,
                            ApiCallback<Models::RecordGame::GetStepApiOutput> callback) = 0;
    virtual Routine GetLastGameState(std::int64_t gameId,
                                     ApiCallback<Models::RecordGame::GetLastGameStateApiOutput> callback) = 0;
    virtual Routine NewRecordGame(std::optional<std::int32_t> categoryId,
                                  ApiCallback<Models::RecordGame::NewGameApiOutput> callback) = 0;
    virtual Routine NewRecordGame(std::optional<std::int32_t> categoryId, std::optional<std::int64_t> missionTaskId,
                                  ApiCallback<Models::RecordGame::NewGameApiOutput> callback) = 0;
    virtual Routine UseExtraTime(std::int64_t gameId, std::int32_t stepIndex,
                                 ApiCallback<Models::RecordGame::UseExtraTimeApiOutput> callback) = 0;
    virtual Routine UseTwoWrongChoicesHint(std::int64_t gameId, std::int32_t stepIndex,
                                           ApiCallback<std::vector<MultipleChoice>> callback) = 0;
    virtual Routine GetCategories(
        ApiCallback<std::vector<Models::RecordGame::RecordSubjectsApiOutput>> callback) = 0;
    virtual Routine AllowAnsweringMultipleTime(std::int64_t gameId, std::int32_t stepIndex,
                                               ApiCallback<> callback) = 0;
    // Sends `index` 0 whatever step the game is on.
    virtual Routine Continue(std::int64_t gameId, ApiCallback<> callback) = 0;
    virtual Routine Finish(std::int64_t gameId, std::int32_t stepIndex, ApiCallback<> callback) = 0;
    virtual Routine GetTopUsers(ApiCallback<std::vector<Models::RecordGame::TopUserApiOutput>> callback) = 0;
};

}  // namespace Palquin::WebApi
