#pragma once

// The record of a making-words mini-game, the game text of its "NewMiniGame":
// the letters of the tiles (one letter a string), the accepted words and the
// length hint.

#include <cstdint>
#include <string>
#include <vector>

#include "Core/Json/JsonModel.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

struct MakeWordQuestion {
    std::vector<std::string> characters;  // 4, 5 or 6 letters
    std::int32_t maximumWordLength = 0;
    std::int32_t minimumWordLength = 0;
    std::int32_t mustGuess = 0;  // carried; three found words always win
    std::vector<std::string> rightWords;
    std::int32_t time = 0;  // seconds
};
BOOST_DESCRIBE_STRUCT(MakeWordQuestion, (), (characters, maximumWordLength, minimumWordLength, mustGuess, rightWords,
                                             time))

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
