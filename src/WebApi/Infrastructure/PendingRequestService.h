#pragma once

// The one persisted slot of a replayed request (see IPendingRequestService.h).
//
//   PendingRequestService slot(httpRequest, store, responseHandler);   // reads what a restart left
//   if (RequestPtr replay = slot.Restore()) { co_await replay->Send(); slot.DeleteIfRequestSucceeded(*replay); }
//
// At most one request is held in memory and at most one stored, the same one.
// Stored rows that cannot be used (unreadable, more than one, a method other
// than GET or POST, no URL) are all deleted at construction and the slot starts
// empty. Nothing here writes a request body or a token to the log.
// One shared instance; main thread only.

#include "Core/Persistent/StoreData/StoreResult.h"
#include "Domain/PendingRequests/PendingRequest.h"
#include "WebApi/Infrastructure/HttpResponseHandler.h"
#include "WebApi/Infrastructure/IHttpRequest.h"
#include "WebApi/Infrastructure/IPendingRequestService.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Palquin::WebApi::Infrastructure {

// Where the slot keeps its row: the repository's PendingRequest entities.
// Failures are values, as the repository's are.
class IPendingRequestStore {
public:
    using StoreStatus = Core::Persistent::StoreData::StoreStatus;
    virtual ~IPendingRequestStore() = default;
    virtual Core::Persistent::StoreData::StoreResult<std::vector<Domain::PendingRequests::PendingRequest>> GetAll() = 0;
    // Gives the entity its row id, also when the write fails.
    virtual StoreStatus Insert(Domain::PendingRequests::PendingRequest& entity) = 0;
    virtual StoreStatus Delete(const Domain::PendingRequests::PendingRequest& entity) = 0;
    virtual StoreStatus DeleteAll() = 0;
};

class PendingRequestService final : public IPendingRequestService {
public:
    PendingRequestService(IHttpRequest& httpRequest, IPendingRequestStore& repository,
                          IHttpResponseHandler& httpResponseHandler);

    const Domain::PendingRequests::PendingRequest* pendingRequest() const override { return held_ ? &row_ : nullptr; }
    bool isHeldRequestInFlight() const override { return held_ && inFlight_; }
    Platform::Engine::Event<const Request&>& onHeldRequestAnswered() override { return answered_; }
    void Delete() override;
    bool DeleteIfRequestSucceeded(const Request& request) override;
    void ClearCache() override;
    RequestPtr Restore() override;
    void Store(Request& request) override;

    // A new identifier: 32 lower-case hexadecimal digits in groups 8-4-4-4-12.
    static std::string NewId();

    bool debugMode = true;  // kept for parity with the other builds; read nowhere

private:
    // Progress notes; dropped on purpose, so no URL or body ever reaches a log.
    void Log(std::string_view) const {}

    IHttpRequest& _httpRequest;
    [[maybe_unused]] IHttpResponseHandler& _httpResponseHandler;  // given when made; read by nothing here
    IPendingRequestStore& _repository;
    // The held request while held_. Emptying the slot keeps the row's URL and id texts,
    // so the next request is written into the room they already have.
    Domain::PendingRequests::PendingRequest row_;
    bool held_ = false;
    bool inFlight_ = false;  // the held request has been handed out for a send not yet settled
    Platform::Engine::Event<const Request&> answered_;
};

}  // namespace Palquin::WebApi::Infrastructure
