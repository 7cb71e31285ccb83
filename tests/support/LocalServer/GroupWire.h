#pragma once

// The local server's own reading of the group record every group area shares: one
// event of a group's history (a chat line, a join, a coin request, a group match
// found), as the group data lists it, the group hub pushes it and the state file keeps
// it. Kept apart from the app's models on purpose, as MatchWire.h is. The payload is
// the server's JSON text, whose shape follows the event type; the areas build it as
// literal JSON.
//
// The state file holds these records under the same names as before they were the
// server's own, so a state file written then still loads.

#include "Core/Json/JsonModel.h"
#include "Core/Utils/DateTime.h"
#include "Domain/Enums/GroupEnums.h"

#include <boost/describe.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace Palquin::Testing::LocalServer::Wire {

struct GroupEventApiOutput {
    std::optional<std::string> event;  // the payload as JSON text
    Core::Utils::DateTime createdDate{};
    Domain::Enums::GroupEventType eventType = Domain::Enums::GroupEventType::Message;
    std::int64_t id = 0;  // the group's events are ordered by it
};
BOOST_DESCRIBE_STRUCT(GroupEventApiOutput, (), (event, createdDate, eventType, id))

}  // namespace Palquin::Testing::LocalServer::Wire
