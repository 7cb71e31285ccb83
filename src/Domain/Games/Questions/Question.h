#pragma once

// One multiple-choice question, for every game kind that asks them (turn-based
// matches, group matches, the question decoder). `correctAnswer` is meaningful
// only if the server supplied it; questions built from step replies keep the
// default A.

#include "Core/Json/JsonModel.h"
#include "Domain/Enums/MatchEnums.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Palquin::Domain::Games::Questions {

struct Question {
    std::int32_t id = 0;     // unique within a round
    std::int32_t index = 0;  // place in its round or turn
    std::optional<std::string> choiceA;
    std::optional<std::string> choiceB;
    std::optional<std::string> choiceC;
    std::optional<std::string> choiceD;
    std::int64_t gameId = 0;
    std::optional<std::string> question;
    std::optional<std::string> videoUrl;
    std::optional<std::string> audioUrl;
    std::optional<std::string> imageUrl;
    std::int32_t time = 0;  // where the answer countdown starts
    Enums::MultipleChoice correctAnswer = Enums::MultipleChoice::A;
    bool operator==(const Question&) const = default;
};
BOOST_DESCRIBE_STRUCT(Question, (),
                      (id, index, choiceA, choiceB, choiceC, choiceD, gameId, question, videoUrl, audioUrl, imageUrl,
                       time, correctAnswer))

}  // namespace Palquin::Domain::Games::Questions
