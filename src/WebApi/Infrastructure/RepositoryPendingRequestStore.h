#pragma once

// The pending slot's rows kept through the app's repository (the file store,
// "PendingRequest-<id>.json" under "Entities").
//
//   RepositoryPendingRequestStore rows(repository);
//   PendingRequestService slot(httpRequest, rows, responseHandler);
//
// Holds a reference to the repository (owned by the composition root). Main thread.

#include "DataAccess/IRepository.h"
#include "Domain/PendingRequests/PendingRequest.h"
#include "WebApi/Infrastructure/PendingRequestService.h"

namespace Palquin::WebApi::Infrastructure {

class RepositoryPendingRequestStore final : public IPendingRequestStore {
public:
    explicit RepositoryPendingRequestStore(DataAccess::IRepository& repository) : repository_(repository) {}

    DataAccess::StoreResult<std::vector<Domain::PendingRequests::PendingRequest>> GetAll() override {
        return repository_.GetAll<Domain::PendingRequests::PendingRequest>();
    }
    DataAccess::StoreStatus Insert(Domain::PendingRequests::PendingRequest& entity) override {
        return repository_.Insert(entity);
    }
    DataAccess::StoreStatus Delete(const Domain::PendingRequests::PendingRequest& entity) override {
        return repository_.Delete(entity);
    }
    DataAccess::StoreStatus DeleteAll() override {
        return repository_.DeleteAll<Domain::PendingRequests::PendingRequest>();
    }

private:
    DataAccess::IRepository& repository_;
};

}  // namespace Palquin::WebApi::Infrastructure
