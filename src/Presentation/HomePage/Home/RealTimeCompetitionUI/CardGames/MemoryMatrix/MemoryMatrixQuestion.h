#pragma once

// The record of a memory matrix mini-game, the game text of its "NewMiniGame":
// a board of x by y cards and the places of the target cards, which all show
// one picture for a moment.

#include <cstdint>
#include <vector>

#include "Core/Json/JsonModel.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

struct MemoryMatrixQuestion {
    std::int32_t picture = 0;               // the target cards' picture number
    std::vector<std::int32_t> places;       // target positions, 0 .. x * y - 1 in creation order
    float timeToShow = 0;                   // seconds the cards stay face up
    std::int32_t x = 0;                     // columns
    std::int32_t y = 0;                     // rows
    std::int32_t time = 0;                  // seconds
};
BOOST_DESCRIBE_STRUCT(MemoryMatrixQuestion, (), (picture, places, timeToShow, x, y, time))

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
