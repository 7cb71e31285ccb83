#pragma once

// The record of a memory wheel mini-game, the game text of its "NewMiniGame":
// the pictures to memorise, the larger set shown after the spin, and how long
// the first set stays.

#include <cstdint>
#include <vector>

#include "Core/Json/JsonModel.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

struct MemoryWheelQuestion {
    std::vector<std::int32_t> totalPictures;    // on the ring after the spin
    std::vector<std::int32_t> primaryPictures;  // to memorise
    float timeToShow = 0;                       // seconds from the ring's appearance to the spin
    std::int32_t time = 0;                      // seconds
};
BOOST_DESCRIBE_STRUCT(MemoryWheelQuestion, (), (totalPictures, primaryPictures, timeToShow, time))

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
