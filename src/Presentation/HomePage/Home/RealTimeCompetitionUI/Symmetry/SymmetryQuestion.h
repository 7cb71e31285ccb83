#pragma once

// The record of a symmetry mini-game, the game text of its "NewMiniGame": the
// mirror lines to show, the dots given filled, and the dots that complete the
// mirror image, each as a coordinate of the board's own numbering.

#include <cstdint>
#include <vector>

#include "Core/Json/JsonModel.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

struct SymmetryQuestion {
    struct RowColumn {
        std::int32_t x = 0;
        std::int32_t y = 0;
        bool operator==(const RowColumn&) const = default;
    };
    std::vector<RowColumn> answers;               // the dots the player must tap
    std::vector<RowColumn> horizontalSymmetries;  // horizontal mirror lines to show
    std::vector<RowColumn> points;                // the dots given filled
    std::vector<RowColumn> verticalSymmetries;    // vertical mirror lines to show
    std::int32_t time = 0;                        // seconds
};
BOOST_DESCRIBE_STRUCT(SymmetryQuestion::RowColumn, (), (x, y))
BOOST_DESCRIBE_STRUCT(SymmetryQuestion, (), (answers, horizontalSymmetries, points, verticalSymmetries, time))

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
