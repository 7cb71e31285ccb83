#pragma once

// The record of a memory match mini-game, the game text of its "NewMiniGame":
// the picture of every card of an x by y board, each meant to occur twice.

#include <cstdint>
#include <vector>

#include "Core/Json/JsonModel.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

struct MemoryMatchQuestion {
    std::vector<std::int32_t> placesPictures;  // card by card
    float timeToShow = 0;                      // seconds face up at the start; 0 or less: 2
    std::int32_t x = 0;                        // columns
    std::int32_t y = 0;                        // rows
    std::int32_t time = 0;                     // seconds
};
BOOST_DESCRIBE_STRUCT(MemoryMatchQuestion, (), (placesPictures, timeToShow, x, y, time))

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
