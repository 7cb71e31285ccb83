#pragma once

// The record of a three addends mini-game, the game text of its "NewMiniGame":
// the numbers of the buttons and the sum three of them must make.

#include <cstdint>
#include <vector>

#include "Core/Json/JsonModel.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

struct TripleAddendsQuestion {
    std::vector<std::int32_t> numbers;  // button by button; at least one per button
    std::int32_t result = 0;            // the target sum
    std::int32_t time = 0;              // seconds
};
BOOST_DESCRIBE_STRUCT(TripleAddendsQuestion, (), (numbers, result, time))

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
