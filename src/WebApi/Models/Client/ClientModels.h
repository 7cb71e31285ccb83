#pragma once

// Sign-in, tokens, error logs and notification settings of the client itself.

#include "WebApi/Models/Shared/SharedShapes.h"
#include "WebApi/Models/WireTypes.h"

namespace Palquin::WebApi::Models::Client {

struct AccountsByDeviceIdApiOutput {
    Text avatar;
    Text displayName;
    std::int32_t level = 0;
    std::int32_t score = 0;
    std::int64_t userId = 0;
};
BOOST_DESCRIBE_STRUCT(AccountsByDeviceIdApiOutput, (), (avatar, displayName, level, score, userId))

struct LogErrorApiInput {
    Text message;
    Text stackTrace;
    Text type;
};
BOOST_DESCRIBE_STRUCT(LogErrorApiInput, (), (message, stackTrace, type))

// Both sign-ins and the refresh answer with the same three members.
struct LoginApiOutput {
    Text accessToken;
    std::int32_t expire = 0;  // seconds
    Text refreshToken;
};
BOOST_DESCRIBE_STRUCT(LoginApiOutput, (), (accessToken, expire, refreshToken))
using RefreshTokensApiOutput = LoginApiOutput;

struct LoginByUserIdApiInput {
    Text encryptedDeviceId;
    std::int32_t platform = 0;
    Text platformVersion;
    std::int64_t userId = 0;
};
BOOST_DESCRIBE_STRUCT(LoginByUserIdApiInput, (), (encryptedDeviceId, platform, platformVersion, userId))

struct LoginByVerificationCodeApiInput {
    Text code;
    Text encryptedDeviceId;
    std::int64_t loginId = 0;
    std::int32_t platform = 0;
    Text platformVersion;
};
BOOST_DESCRIBE_STRUCT(LoginByVerificationCodeApiInput, (),
                      (code, encryptedDeviceId, loginId, platform, platformVersion))

using NotificationApiInput = Shared::EnabledFlag;

struct NotificationTokenApiInput {
    Text token;
};
BOOST_DESCRIBE_STRUCT(NotificationTokenApiInput, (), (token))

struct RefreshTokensApiInput {
    std::int32_t platform = 0;
    Text platformVersion;
    Text refreshToken;
};
BOOST_DESCRIBE_STRUCT(RefreshTokensApiInput, (), (platform, platformVersion, refreshToken))

// The login screen asks for an e-mail address; the server's member is still "mobile".
struct RequestLoginCodeByEmailApiInput {
    Text mobile;
};
BOOST_DESCRIBE_STRUCT(RequestLoginCodeByEmailApiInput, (), (mobile))

struct RequestLoginVerificationCodeApiOutput {
    std::int64_t loginId = 0;
};
BOOST_DESCRIBE_STRUCT(RequestLoginVerificationCodeApiOutput, (), (loginId))

}  // namespace Palquin::WebApi::Models::Client
