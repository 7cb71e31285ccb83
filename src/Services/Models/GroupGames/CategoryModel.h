#pragma once

// The category reference of the group-match area; the game data's list of
// categories open to question submission uses it too.

#include "Core/Json/JsonModel.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Palquin::Services::Models::GroupGames {

struct CategoryModel {
    std::int32_t id = 0;
    std::optional<std::string> title;
    std::optional<std::string> uniqueName;
    bool operator==(const CategoryModel&) const = default;
};
BOOST_DESCRIBE_STRUCT(CategoryModel, (), (id, title, uniqueName))

}  // namespace Palquin::Services::Models::GroupGames
