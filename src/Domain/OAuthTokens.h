#pragma once

// The sign-in tokens kept on the device. `accessToken` is cleared (empty) when the
// server declares it invalid.

#include "Domain/Entity.h"

#include <cstdint>

namespace Palquin::Domain {

struct OAuthTokens : Entity {
    std::optional<std::string> accessToken;
    DateTime expireTime;
    std::optional<std::string> refreshToken;

    OAuthTokens() = default;
    OAuthTokens(std::string accessToken, std::string refreshToken, DateTime currentTime, std::int32_t expireDuration) {
        Set(std::move(accessToken), std::move(refreshToken), currentTime, expireDuration);
    }

    // expireTime = currentTime + expireDuration seconds.
    void Set(std::string newAccessToken, std::string newRefreshToken, DateTime currentTime,
             std::int32_t expireDuration) {
        accessToken = std::move(newAccessToken);
        refreshToken = std::move(newRefreshToken);
        expireTime = currentTime + std::chrono::seconds(expireDuration);
    }

    // True from the moment currentTime + expireThreshold seconds reaches expireTime.
    bool Expired(DateTime currentTime, std::int32_t expireThreshold) const {
        return currentTime + std::chrono::seconds(expireThreshold) >= expireTime;
    }

    bool operator==(const OAuthTokens&) const = default;
};
BOOST_DESCRIBE_STRUCT(OAuthTokens, (Entity), (accessToken, expireTime, refreshToken))

}  // namespace Palquin::Domain
