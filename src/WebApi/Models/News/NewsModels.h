#pragma once

// Declared for the server's contract; no operation sends or reads it.

#include "WebApi/Models/WireTypes.h"

namespace Palquin::WebApi::Models::News {

struct NewsApiOutput {
    Text description;
    std::int32_t id = 0;
    Text imageUrl;
    Text title;
    Core::Json::DateTime modifiedDate{};
};
BOOST_DESCRIBE_STRUCT(NewsApiOutput, (), (description, id, imageUrl, title, modifiedDate))

}  // namespace Palquin::WebApi::Models::News
