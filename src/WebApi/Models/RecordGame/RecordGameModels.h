#pragma once

// The single-player record game: subjects, steps, answers, helps, continuing and the top list.

#include "WebApi/Models/Shared/StepModels.h"
#include "WebApi/Models/WireTypes.h"

namespace Palquin::WebApi::Models::RecordGame {

// Request bodies.

using AnswerApiInput = Shared::StepAnswerInput;
// Also the body of Finish and Continue (Continue leaves `index` at 0).
using UseExtraTimeApiInput = Shared::StepInput;

// Null members are left out, so a game without subject and task posts "{}".
struct NewRecordGameApiInput {
    std::optional<std::int32_t> categoryId;
    std::optional<std::int64_t> missionTaskId;
};
BOOST_DESCRIBE_STRUCT(NewRecordGameApiInput, (), (categoryId, missionTaskId))

// Replies.

using AnswerApiOutput = Shared::StepAnswerOutput;
using CorrectAnswerApiOutput = Shared::StepCorrectAnswerOutput;
using GetStepApiOutput = Shared::StepQuestionOutput;
using UseExtraTimeApiOutput = Shared::ExtraTimeOutput;

// Declared in PascalCase; read like every reply, without regard to case.
struct GetLastGameStateApiOutput {
    bool CanContinue = false;
    std::optional<std::int32_t> ContinueCoin;
    std::int32_t StepCount = 0;
};
BOOST_DESCRIBE_STRUCT(GetLastGameStateApiOutput, (), (CanContinue, ContinueCoin, StepCount))

struct NewGameApiOutput {
    std::int64_t gameId = 0;
};
BOOST_DESCRIBE_STRUCT(NewGameApiOutput, (), (gameId))

struct RecordSubjectsApiOutput {
    std::int32_t id = 0;
    Domain::Enums::Grade grade{};
    Text title;
    Text uniqName;
    bool isSpecial = false;
};
BOOST_DESCRIBE_STRUCT(RecordSubjectsApiOutput, (), (id, grade, title, uniqName, isSpecial))

struct TopUserApiOutput {
    Text avatar;
    Text displayName;
    std::int32_t level = 0;
    std::int32_t score = 0;
    std::int64_t userId = 0;
};
BOOST_DESCRIBE_STRUCT(TopUserApiOutput, (), (avatar, displayName, level, score, userId))

}  // namespace Palquin::WebApi::Models::RecordGame
