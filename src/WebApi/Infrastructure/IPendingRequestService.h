#pragma once

// The one persisted slot of a replayed request. An operation marked as replayed
// stores its request here just before sending it (which adds "RequestId" and
// "IsRetry": "false"), and the slot is emptied after any reply but a network
// failure or HTTP 503. The start-up screen replays what a restart finds here.
// Main thread only.

#include "WebApi/Infrastructure/Request.h"

namespace Palquin::Domain::PendingRequests {
struct PendingRequest;
}

namespace Palquin::WebApi::Infrastructure {

class IPendingRequestService {
public:
    virtual ~IPendingRequestService() = default;

    // The held request, or null when the slot is empty.
    virtual const Domain::PendingRequests::PendingRequest* pendingRequest() const = 0;
    // Throws std::logic_error("No pending request, can not delete.") when empty.
    virtual void Delete() = 0;
    // After a transfer: empties the slot unless the transfer failed at the network
    // level or got HTTP 503, and only when the held request is this one (same
    // "RequestId"); true when the slot was emptied.
    virtual bool DeleteIfRequestSucceeded(const Request& request) = 0;
    // Empties the slot if something is held.
    virtual void ClearCache() = 0;
    // The held request rebuilt for a replay ("IsRetry": "true"), or null.
    virtual RequestPtr Restore() = 0;
    // Takes a request about to be sent into the slot. Throws
    // std::logic_error("There's already an unproccessed request.") when one is held,
    // std::invalid_argument("Unknown request method") for a method other than GET or POST.
    virtual void Store(Request& request) = 0;
};

}  // namespace Palquin::WebApi::Infrastructure
