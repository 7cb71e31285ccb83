#pragma once

// Signing in, tokens, the accounts made on this device, client error logs and
// the push-message registration.
//
// Services hold this interface; ClientApi.h has the client (and the JSON codec).

#include "WebApi/ApiCallback.h"
#include "WebApi/Models/Client/ClientModels.h"

namespace Palquin::WebApi {

class IClientApi {
public:
    virtual ~IClientApi() = default;
    // deviceId: the device's identifier, not encrypted.
    virtual Routine GetAccountsByDeviceId(
        Models::Text deviceId, ApiCallback<std::vector<Models::Client::AccountsByDeviceIdApiOutput>> callback) = 0;
    virtual Routine LogError(Models::Client::LogErrorApiInput input, ApiCallback<> callback) = 0;
    virtual Routine LoginByUserId(Models::Client::LoginByUserIdApiInput input,
                                  ApiCallback<Models::Client::LoginApiOutput> callback) = 0;
    virtual Routine LoginByMobile(Models::Client::LoginByVerificationCodeApiInput input,
                                  ApiCallback<Models::Client::LoginApiOutput> callback) = 0;
    virtual Routine RefreshTokens(Models::Client::RefreshTokensApiInput input,
                                  ApiCallback<Models::Client::RefreshTokensApiOutput> callback) = 0;
    virtual Routine RequestLoginVerificationCodeByEmail(
        Models::Text mobile, ApiCallback<Models::Client::RequestLoginVerificationCodeApiOutput> callback) = 0;
    virtual Routine SetNotificationState(bool notificationEnabled, ApiCallback<> callback) = 0;
    virtual Routine SetNotificationToken(Models::Text token, ApiCallback<> callback) = 0;
};

}  // namespace Palquin::WebApi
