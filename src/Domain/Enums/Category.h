#pragma once

// The one quiz category record of the client. An icon image for it is not kept:
// nothing fills or reads one.

#include "Core/Json/JsonModel.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Palquin::Domain::Enums {

struct Category {
    std::int32_t id = 0;
    std::optional<std::string> title;
    std::optional<std::string> uniqueName;  // fixed key for the category's picture and colour
    bool operator==(const Category&) const = default;
};
BOOST_DESCRIBE_STRUCT(Category, (), (id, title, uniqueName))

}  // namespace Palquin::Domain::Enums
