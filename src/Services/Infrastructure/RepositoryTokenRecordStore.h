#pragma once

// The token record kept through the app's repository (the preference store,
// "OAuthTokens-<id>").
//
//   RepositoryTokenRecordStore rows(repository);
//   UserTokenService tokens(rows, preferences);
//
// Holds a reference to the repository (owned by the composition root). Main thread.

#include "DataAccess/IRepository.h"
#include "Domain/OAuthTokens.h"
#include "Services/Infrastructure/UserTokenService.h"

namespace Palquin::Services::Infrastructure {

class RepositoryTokenRecordStore final : public ITokenRecordStore {
public:
    explicit RepositoryTokenRecordStore(DataAccess::IRepository& repository) : repository_(repository) {}

    DataAccess::StoreResult<std::vector<Domain::OAuthTokens>> GetAll() override {
        return repository_.GetAll<Domain::OAuthTokens>();
    }
    DataAccess::StoreStatus Insert(Domain::OAuthTokens& entity) override { return repository_.Insert(entity); }
    DataAccess::StoreStatus Update(const Domain::OAuthTokens& entity) override { return repository_.Update(entity); }

private:
    DataAccess::IRepository& repository_;
};

}  // namespace Palquin::Services::Infrastructure
