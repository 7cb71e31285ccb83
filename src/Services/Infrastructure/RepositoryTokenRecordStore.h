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

    std::vector<Domain::OAuthTokens> GetAll() override { return repository_.GetAll<Domain::OAuthTokens>(); }
    void Insert(Domain::OAuthTokens& entity) override { repository_.Insert(entity); }
    void Update(const Domain::OAuthTokens& entity) override {
        Domain::OAuthTokens copy = entity;
        repository_.Update(copy);
    }

private:
    DataAccess::IRepository& repository_;
};

}  // namespace Palquin::Services::Infrastructure
