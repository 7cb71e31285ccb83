#pragma once

// Signing in and keeping the bearer tokens fresh: guest login by user id, login
// by a requested code, token refresh, the accounts of this device, the login
// code held across restarts, client error reports and the push-message settings.
//
//   runner.Start(client.LoginByUserId(id, [](const ServiceResponse<std::optional<OAuthTokens>>& r) { ... }));
//   runner.Start(client.RefreshTokens([](const auto& r) {
//       if (r.resultCode == ApiResultCode::InvalidRefreshToken) OpenLogin();
//   }));
//
// A login or refresh reply stores its tokens through the token store whatever
// its flags, but only when it carries both tokens non-empty, so a refused reply
// never wipes the stored refresh token. Logins and refreshes answer with the
// token record as the store holds it afterwards. Main thread only.

#include "Domain/Client/TempLoginCredential.h"
#include "Domain/OAuthTokens.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/Routine.h"
#include "Services/Infrastructure/ServiceResponse.h"
#include "Services/Models/Client/ClientServiceOutputs.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Palquin::Services {

class IClientService {
public:
    using Callback = Infrastructure::ServiceCallback<>;
    using TokensCallback = Infrastructure::ServiceCallback<std::optional<Domain::OAuthTokens>>;

    virtual ~IClientService() = default;

    virtual const std::optional<Domain::Client::TempLoginCredential>& tempLoginCredential() const = 0;
    virtual void DeleteTempLoginCredential() = 0;
    virtual Platform::Engine::Routine GetAccountsByDeviceId(
        Infrastructure::ServiceCallback<std::vector<Models::Client::AccountsByDeviceIdServiceOutput>> callback) = 0;
    virtual void LoadTempLoginCredential() = 0;
    // `type` is sent as its name ("Exception" for uncaught exceptions).
    virtual Platform::Engine::Routine LogError(std::string message, std::string stackTrace,
                                               Platform::Engine::LogType type, Callback callback) = 0;
    virtual Platform::Engine::Routine LoginByUserId(std::int64_t userId, TokensCallback callback) = 0;
    virtual Platform::Engine::Routine LoginByVerificationCode(std::int64_t loginId, std::string verificationCode,
                                                              TokensCallback callback) = 0;
    // Refused with InvalidRefreshToken: the user must log in again.
    virtual Platform::Engine::Routine RefreshTokens(TokensCallback callback) = 0;
    // `email` is the login id the user typed.
    virtual Platform::Engine::Routine RequestLoginVerificationCodeByEmail(
        std::string email,
        Infrastructure::ServiceCallback<std::optional<Models::Client::RequestLoginVerificationCodeServiceOutput>>
            callback) = 0;
    virtual void SaveTempLoginCredentail(std::string email, std::int64_t loginId) = 0;
    virtual Platform::Engine::Routine SetNotificationState(bool notificationEnabled, Callback callback) = 0;
    virtual Platform::Engine::Routine SetNotificationToken(std::string token, Callback callback) = 0;
};

}  // namespace Palquin::Services
