#pragma once

// Results of the four-choice question operations, shared by turn-based and group
// matches; never stored.

#include "Core/Json/JsonModel.h"
#include "Domain/Enums/MatchEnums.h"

#include <cstdint>
#include <optional>

namespace Palquin::Domain::MultiChoice {

struct MultiChoiceAnswerOutput {
    std::optional<Enums::MultipleChoice> correctAnswer;
};
BOOST_DESCRIBE_STRUCT(MultiChoiceAnswerOutput, (), (correctAnswer))

struct MultiChoiceCorrectAnswerOutput {
    Enums::MultipleChoice correctAnswer = Enums::MultipleChoice::A;
};
BOOST_DESCRIBE_STRUCT(MultiChoiceCorrectAnswerOutput, (), (correctAnswer))

struct MultiChoiceUseExtraTimeOutput {
    std::int32_t remainingSeconds = 0;
};
BOOST_DESCRIBE_STRUCT(MultiChoiceUseExtraTimeOutput, (), (remainingSeconds))

}  // namespace Palquin::Domain::MultiChoice
