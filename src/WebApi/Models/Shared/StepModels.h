#pragma once

// The question-step shapes shared by turn-based matches, record games and
// group matches: the step's question, the answer sent, the right choice and
// the extra time bought.

#include "WebApi/Models/WireTypes.h"

namespace Palquin::WebApi::Models::Shared {

struct StepAnswerInput {
    std::int64_t gameId = 0;
    std::int32_t index = 0;
    Domain::Enums::MultipleChoice userAnswer{};
};
BOOST_DESCRIBE_STRUCT(StepAnswerInput, (), (gameId, index, userAnswer))

// The helps name the step and nothing else.
struct StepInput {
    std::int64_t gameId = 0;
    std::int32_t index = 0;
};
BOOST_DESCRIBE_STRUCT(StepInput, (), (gameId, index))
// The step `index` of match `gameId`, as the helps send it.
inline StepInput StepOf(std::int64_t gameId, std::int32_t index) { return {gameId, index}; }

// Absent when the answer was wrong and the step still takes another answer.
struct StepAnswerOutput {
    std::optional<Domain::Enums::MultipleChoice> correctAnswer;
};
BOOST_DESCRIBE_STRUCT(StepAnswerOutput, (), (correctAnswer))

struct StepCorrectAnswerOutput {
    Domain::Enums::MultipleChoice correctAnswer{};
};
BOOST_DESCRIBE_STRUCT(StepCorrectAnswerOutput, (), (correctAnswer))

struct ExtraTimeOutput {
    std::int32_t remainingSeconds = 0;
};
BOOST_DESCRIBE_STRUCT(ExtraTimeOutput, (), (remainingSeconds))

// The question of a step with its optional media.
struct StepQuestionOutput {
    std::int32_t triviaQuestionId = 0;
    std::int32_t index = 0;
    Text choiceA;
    Text choiceB;
    Text choiceC;
    Text choiceD;
    std::int64_t gameId = 0;
    Text question;
    std::int32_t time = 0;
    Text imageUrl;
    Text audioUrl;
    Text videoUrl;
};
BOOST_DESCRIBE_STRUCT(StepQuestionOutput, (),
                      (triviaQuestionId, index, choiceA, choiceB, choiceC, choiceD, gameId, question, time,
                       imageUrl, audioUrl, videoUrl))

}  // namespace Palquin::WebApi::Models::Shared
