#pragma once

#include "Domain/Entity.h"
#include "Domain/Levels/LevelDescriptor.h"

#include <vector>

namespace Palquin::Domain::Levels {

// The level table with the levels date of the game data it was fetched for.
struct LevelDescriptorsCache : Entity {
    DateTime modifiedDate;
    std::optional<std::vector<LevelDescriptor>> levels;
    bool operator==(const LevelDescriptorsCache&) const = default;
};
BOOST_DESCRIBE_STRUCT(LevelDescriptorsCache, (Entity), (modifiedDate, levels))

}  // namespace Palquin::Domain::Levels
