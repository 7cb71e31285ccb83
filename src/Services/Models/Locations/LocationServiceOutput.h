#pragma once

#include "Core/Json/JsonModel.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Palquin::Services::Models::Locations {

// One city of a province.
struct LocationServiceOutput {
    std::optional<std::string> title;
    std::int32_t id = 0;
    bool operator==(const LocationServiceOutput&) const = default;
};
BOOST_DESCRIBE_STRUCT(LocationServiceOutput, (), (title, id))

}  // namespace Palquin::Services::Models::Locations
