#pragma once

// The one persisted slot of a replayed request. An operation marked as replayed
// stores its request here just before sending it (which adds "RequestId" and
// "IsRetry": "false"), and the slot is emptied after any reply but a network
// failure or HTTP 503. The start-up screen replays what a restart finds here,
// and a replayed operation that finds an earlier failed request still held
// replays that one first (ApiClient.h). Main thread only.

#include "Platform/Engine/Event.h"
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
    // True while the held request's send (first or replay) has not been settled: it
    // is on its way, so nobody may replay it. False when nothing is held, and for a
    // held request that failed or that a restart found.
    virtual bool isHeldRequestInFlight() const = 0;
    // Raised with the finished held request when a reply that empties the slot came,
    // just before the slot is emptied, so whoever owns what the reply carries (the
    // tokens of a refresh) keeps it first: a kill in between leaves the request held
    // and it is replayed once more rather than its answer being lost.
    virtual Platform::Engine::Event<const Request&>& onHeldRequestAnswered() = 0;
    // Throws std::logic_error("No pending request, can not delete.") when empty.
    virtual void Delete() = 0;
    // Called once a transfer ends. Clears the slot when it holds this very request
    // (same "RequestId") and the outcome was neither a network failure nor HTTP
    // 503; answers whether it cleared it.
    virtual bool DeleteIfRequestSucceeded(const Request& request) = 0;
    // Empties the slot if something is held.
    virtual void ClearCache() = 0;
    // The held request rebuilt for a replay ("IsRetry": "true"), or null. It counts
    // as in flight from here until DeleteIfRequestSucceeded settles it.
    virtual RequestPtr Restore() = 0;
    // Takes a request about to be sent into the slot. Throws
    // std::logic_error("There's already an unproccessed request.") when one is held,
    // std::invalid_argument("Unknown request method") for a method other than GET or POST.
    virtual void Store(Request& request) = 0;
};

}  // namespace Palquin::WebApi::Infrastructure
