#pragma once

// The record of a trivia mini-game, the game text of its "NewMiniGame": one
// four-choice question with its right choice.

#include <cstdint>
#include <string>

#include "Core/Json/JsonModel.h"
#include "Domain/Enums/MatchEnums.h"

namespace Palquin::Presentation::HomePage::Home::InformativeCompetitionUI {

struct RealtimeInformativeChallengeModel {
    Domain::Enums::MultipleChoice correctAnswer = Domain::Enums::MultipleChoice::A;
    std::string choiceA;
    std::string choiceB;
    std::string choiceC;
    std::string choiceD;
    std::string question;
    std::int32_t time = 0;  // seconds
};
BOOST_DESCRIBE_STRUCT(RealtimeInformativeChallengeModel, (),
                      (correctAnswer, choiceA, choiceB, choiceC, choiceD, question, time))

}  // namespace Palquin::Presentation::HomePage::Home::InformativeCompetitionUI
