#pragma once

// The token store (see IUserTokenService.h).
//
//   UserTokenService tokens(rows, preferences);       // reads the stored record
//   tokens.Set(a, r, ServerTime::now(), expire);      // after sign-in
//   std::optional<std::string> t = tokens.accessToken();   // any thread
//
// Made once: holds the first stored record; when none is stored it takes over the
// texts an older version left under the preference keys "AccessToken" and
// "RefreshToken" (empty when absent) as a new record expiring one second later,
// so a record always exists after start. The legacy keys are left untouched.
// Every change is written through; when the write fails (the repository logs it,
// without any token) the change stays in memory for the run and the next change
// writes the whole record again.
// One mutex guards the held record; storage calls are made outside it. A version
// number counts its changes, so the request hook needs no lock while nothing changes.

#include "Core/Persistent/StoreData/StoreResult.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Services/Infrastructure/IUserTokenService.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Palquin::Services::Infrastructure {

// Where the record is kept: the repository's OAuthTokens entities. Failures are
// values, as the repository's are.
class ITokenRecordStore {
public:
    virtual ~ITokenRecordStore() = default;
    virtual Core::Persistent::StoreData::StoreResult<std::vector<Domain::OAuthTokens>> GetAll() = 0;
    // Gives the entity its row id, also when the write fails.
    virtual Core::Persistent::StoreData::StoreStatus Insert(Domain::OAuthTokens& entity) = 0;
    virtual Core::Persistent::StoreData::StoreStatus Update(const Domain::OAuthTokens& entity) = 0;
};

class UserTokenService final : public IUserTokenService {
public:
    // Reads a legacy preference text; absent when the key is not stored.
    using LegacyReader = std::function<std::optional<std::string>(std::string_view key)>;

    // Legacy keys read from the platform's preference store.
    UserTokenService(ITokenRecordStore& repository, const Platform::Storage::PreferenceStore& preferences)
        : UserTokenService(repository, FromPreferences(preferences), Tag{}) {}
    // Legacy keys read by any function (tests, tools); an empty one reads nothing.
    static UserTokenService WithLegacyReader(ITokenRecordStore& repository, const LegacyReader& legacyPreferences) {
        return UserTokenService(repository, legacyPreferences, Tag{});
    }

    // The legacy reader over the platform's preference store.
    static LegacyReader FromPreferences(const Platform::Storage::PreferenceStore& preferences);

    std::optional<Domain::OAuthTokens> tokens() const override;
    void tokens(std::optional<Domain::OAuthTokens> value) override;
    std::optional<std::string> accessToken() const override;
    bool AccessTokenIs(std::string_view text) const override;
    std::uint64_t accessTokenVersion() const override { return version_.load(std::memory_order_acquire); }
    void InvalidateAccessToken() override;
    void Set(std::string accessToken, std::string refreshToken, Core::Utils::DateTime currentTime,
             std::int32_t expireDuration) override;

private:
    struct Tag {};
    // Private and of another arity, so the container only ever sees the public one.
    UserTokenService(ITokenRecordStore& repository, const LegacyReader& legacyPreferences, Tag);

    void Write(Domain::OAuthTokens snapshot, bool insert);

    ITokenRecordStore& _repository;
    mutable std::mutex mutex_;
    std::optional<Domain::OAuthTokens> tokens_;
    // Counts the changes of tokens_; bumped under the mutex after each, read without it.
    std::atomic<std::uint64_t> version_{1};
};

}  // namespace Palquin::Services::Infrastructure
