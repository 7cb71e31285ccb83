#pragma once

// Base of every record kept on the device. `entityId` is empty until the repository
// inserts the record, then a GUID text; it is stored inside each row like any member.
// Derived entities list it through their base:
//
//   struct ReviewStatus : Entity { std::int32_t reviewCanceledAtLevel = 0; bool reviewed = false; };
//   BOOST_DESCRIBE_STRUCT(ReviewStatus, (Entity), (reviewCanceledAtLevel, reviewed))

#include "Core/Json/JsonModel.h"

#include <optional>
#include <string>

namespace Palquin::Domain {

struct Entity {
    std::optional<std::string> entityId;
    bool operator==(const Entity&) const = default;
};
BOOST_DESCRIBE_STRUCT(Entity, (), (entityId))

}  // namespace Palquin::Domain
