#pragma once

#include "Domain/Entity.h"

#include <vector>

namespace Palquin::Domain::Ads {

// Advertisement zone ids recorded as watched.
struct WatchedAds : Entity {
    std::optional<std::vector<std::string>> adZoneIds;
    bool operator==(const WatchedAds&) const = default;
};
BOOST_DESCRIBE_STRUCT(WatchedAds, (Entity), (adZoneIds))

}  // namespace Palquin::Domain::Ads
