#pragma once

#include "Domain/Entity.h"
#include "Domain/Shops/Shop.h"

namespace Palquin::Domain::Shops {

// The catalogue of the last successful fetch, stamped by the shop service.
struct ShopCache : Entity {
    DateTime modifiedDate;
    std::optional<Shop> shop;
    bool operator==(const ShopCache&) const = default;
};
BOOST_DESCRIBE_STRUCT(ShopCache, (Entity), (modifiedDate, shop))

}  // namespace Palquin::Domain::Shops
