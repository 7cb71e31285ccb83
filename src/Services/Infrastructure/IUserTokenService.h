#pragma once

// Keeps the single persisted access token, its refresh token and when they expire. Read by the
// request hook on every request and by the hub connections (on their own
// threads) whenever they connect; cleared by the response preprocessor; replaced
// by sign-in and token refresh. Implementations are thread-safe: every read is a
// consistent snapshot. Tokens are never written to a log.

#include "Core/Utils/DateTime.h"
#include "Domain/OAuthTokens.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Palquin::Services::Infrastructure {

class IUserTokenService {
public:
    virtual ~IUserTokenService() = default;

    // A copy of the held record, or absent when none is held.
    virtual std::optional<Domain::OAuthTokens> tokens() const = 0;
    // Replaces the held record (absent: holds none) and stores it.
    virtual void tokens(std::optional<Domain::OAuthTokens> value) = 0;
    // The access token of the held record; absent when none is held or it was cleared.
    virtual std::optional<std::string> accessToken() const = 0;
    // True when the access token (empty when none is held) is exactly `text`: for
    // callers that keep something made from the token and only need to know
    // whether it still holds, without a copy of the token each time.
    virtual bool AccessTokenIs(std::string_view text) const { return accessToken().value_or(std::string()) == text; }
    // A number that is different after every change of the held record (never 0), so
    // such a caller can tell with one read that nothing changed since it last looked;
    // 0 when the implementation counts no changes (then ask AccessTokenIs).
    virtual std::uint64_t accessTokenVersion() const { return 0; }
    // Clears the access token and stores the record; the refresh token and the
    // expiry stay.
    virtual void InvalidateAccessToken() = 0;
    // Sets both tokens and expireTime = currentTime + expireDuration seconds on the
    // held record (a new one when none is held) and stores it.
    virtual void Set(std::string accessToken, std::string refreshToken, Core::Utils::DateTime currentTime,
                     std::int32_t expireDuration) = 0;
};

}  // namespace Palquin::Services::Infrastructure
