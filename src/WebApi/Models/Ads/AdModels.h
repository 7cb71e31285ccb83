#pragma once

// Declared for the server's contract; no operation sends or reads it.

#include "WebApi/Models/WireTypes.h"

namespace Palquin::WebApi::Models::Ads {

struct MarkAdAsSeenApiOutput {
    Core::Json::DateTime seenDate{};
};
BOOST_DESCRIBE_STRUCT(MarkAdAsSeenApiOutput, (), (seenDate))

}  // namespace Palquin::WebApi::Models::Ads
