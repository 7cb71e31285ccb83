#pragma once

// Shapes that several areas' models repeat member for member. Each area names
// its models after the server's contract with an alias of one of these, so a
// shape is declared (and described) once.

#include "WebApi/Models/WireTypes.h"

namespace Palquin::WebApi::Models::Shared {

// A body naming one other user: friends, blocks, friendly requests, kicks, invitation rewards.
struct UserReference {
    std::int64_t userId = 0;
};
BOOST_DESCRIBE_STRUCT(UserReference, (), (userId))

// A body or reply naming one event of the group's history.
struct GroupEventReference {
    std::int64_t groupEventId = 0;
};
BOOST_DESCRIBE_STRUCT(GroupEventReference, (), (groupEventId))

struct EnabledFlag {
    bool enabled = false;
};
BOOST_DESCRIBE_STRUCT(EnabledFlag, (), (enabled))

struct CodeText {
    Text code;
};
BOOST_DESCRIBE_STRUCT(CodeText, (), (code))

struct SuccessMessage {
    bool success = false;
    Text message;
};
BOOST_DESCRIBE_STRUCT(SuccessMessage, (), (success, message))

}  // namespace Palquin::WebApi::Models::Shared
