#pragma once

// One game table offered for a new ranked match (the table-selection carousel keeps
// an array of them, one per page).

#include "Core/Json/JsonModel.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Palquin::Services::Models::Games {

struct TableServiceOutput {
    std::int32_t turnDuration = 0;  // minutes a player has for a turn
    std::optional<std::string> title;
    bool operator==(const TableServiceOutput&) const = default;
};
BOOST_DESCRIBE_STRUCT(TableServiceOutput, (), (turnDuration, title))

}  // namespace Palquin::Services::Models::Games
