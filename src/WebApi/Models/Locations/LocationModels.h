#pragma once

#include "WebApi/Models/WireTypes.h"

namespace Palquin::WebApi::Models::Locations {

struct LocationApiOutput {
    Text title;
    std::int32_t id = 0;  // asks the next list down
};
BOOST_DESCRIBE_STRUCT(LocationApiOutput, (), (title, id))

}  // namespace Palquin::WebApi::Models::Locations
