#pragma once

#include "Core/Json/JsonModel.h"

#include <cstdint>

namespace Palquin::Domain::Levels {

struct LevelDescriptor {
    std::int32_t level = 0;
    std::int32_t capacity = 0;  // experience the level holds
    bool operator==(const LevelDescriptor&) const = default;
};
BOOST_DESCRIBE_STRUCT(LevelDescriptor, (), (level, capacity))

}  // namespace Palquin::Domain::Levels
