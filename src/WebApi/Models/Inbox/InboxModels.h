#pragma once

#include "WebApi/Models/WireTypes.h"

namespace Palquin::WebApi::Models::Inbox {

using Core::Json::DateTime;

struct InboxApiOutput {
    DateTime createdDate{};
    Text description;
    bool isPublic = false;
    Text pageUrl;
    Text title;
};
BOOST_DESCRIBE_STRUCT(InboxApiOutput, (), (createdDate, description, isPublic, pageUrl, title))

}  // namespace Palquin::WebApi::Models::Inbox
