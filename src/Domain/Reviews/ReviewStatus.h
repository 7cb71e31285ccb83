#pragma once

#include "Domain/Entity.h"

#include <cstdint>

namespace Palquin::Domain::Reviews {

// Declining stores the level and clears `reviewed`; a successful rating sets it.
struct ReviewStatus : Entity {
    std::int32_t reviewCanceledAtLevel = 0;
    bool reviewed = false;
    bool operator==(const ReviewStatus&) const = default;
};
BOOST_DESCRIBE_STRUCT(ReviewStatus, (Entity), (reviewCanceledAtLevel, reviewed))

}  // namespace Palquin::Domain::Reviews
