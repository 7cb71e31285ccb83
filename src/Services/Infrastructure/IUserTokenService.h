#pragma once

// The one stored pair of access and refresh tokens. Read by the request hook on
// every request and by the hub connections (on their own threads) whenever they
// connect; cleared by the response preprocessor; replaced by sign-in and token
// refresh. Implementations are thread-safe: every read is a consistent snapshot.

#include <optional>
#include <string>

namespace Palquin::Services::Infrastructure {

class IUserTokenService {
public:
    virtual ~IUserTokenService() = default;

    // The access token of the stored record; absent when no record is held or
    // its access token was cleared.
    virtual std::optional<std::string> accessToken() const = 0;
    // Clears the access token and stores the record; the refresh token and the
    // expiry stay.
    virtual void InvalidateAccessToken() = 0;
};

}  // namespace Palquin::Services::Infrastructure
