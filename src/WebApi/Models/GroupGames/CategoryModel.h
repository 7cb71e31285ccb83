#pragma once

// The category reference of the group-match area, also embedded by the game
// data, submitted questions and user statistics.

#include "WebApi/Models/WireTypes.h"

namespace Palquin::WebApi::Models::GroupGames {

struct CategoryModel {
    std::int32_t id = 0;
    Text title;
    Text uniqueName;
};
BOOST_DESCRIBE_STRUCT(CategoryModel, (), (id, title, uniqueName))

}  // namespace Palquin::WebApi::Models::GroupGames
