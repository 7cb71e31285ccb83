#pragma once

// Turns the group event records of replies and group-hub messages into events
// with a typed payload.
//
//   for (auto& e : events.DeserializeGroupEvents(reply.events)) Show(e);
//   if (auto e = events.DeserializeGroupEvent(pushed)) group->events.push_back(*e);
//
// A record of an unknown type or with an unreadable payload is logged and
// skipped: one bad record never costs the rest of a list or a hub message.
// Stateless; main thread.

#include "Services/Models/Groups/GroupDataServiceOutput.h"
#include "WebApi/Models/Groups/GroupModels.h"

#include <optional>
#include <vector>

namespace Palquin::Services {

class IGroupEventsService {
public:
    virtual ~IGroupEventsService() = default;

    // None (and a logged error) for a record that cannot be decoded.
    virtual std::optional<Models::Groups::GroupEventServiceOutput> DeserializeGroupEvent(
        const WebApi::Models::Groups::GroupEventApiOutput& event) const = 0;
    // Sorted by ascending id, equal ids in input order; none gives an empty list.
    virtual std::vector<Models::Groups::GroupEventServiceOutput> DeserializeGroupEvents(
        const std::optional<std::vector<WebApi::Models::Groups::GroupEventApiOutput>>& events) const = 0;
};

}  // namespace Palquin::Services
