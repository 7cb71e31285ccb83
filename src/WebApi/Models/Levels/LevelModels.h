#pragma once

#include "WebApi/Models/WireTypes.h"

namespace Palquin::WebApi::Models::Levels {

struct LevelApiModel {
    std::int32_t capacity = 0;  // the experience the level holds
    std::int32_t level = 0;
};
BOOST_DESCRIBE_STRUCT(LevelApiModel, (), (capacity, level))

}  // namespace Palquin::WebApi::Models::Levels
