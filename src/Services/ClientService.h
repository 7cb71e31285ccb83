#pragma once

// The sign-in service (see IClientService.h). One shared instance for the app's
// run; the references are owned by the composition root. Main thread only.

#include "Core/Security/ICryptographyService.h"
#include "DataAccess/IRepository.h"
#include "Services/IClientService.h"
#include "Services/Infrastructure/AppSettings.h"
#include "Services/Infrastructure/IUserTokenService.h"
#include "Services/Infrastructure/InternetReachabilityChecker.h"
#include "Services/Infrastructure/ServiceResponseHandler.h"
#include "WebApi/IClientApi.h"

#include <string_view>

namespace Palquin::Services {

class ClientService final : public IClientService {
public:
    ClientService(WebApi::IClientApi& clientApi, const Core::Security::ICryptographyService& cryptographyService,
                  Infrastructure::IServiceResponseHandler& serviceResponseHandler,
                  const Infrastructure::AppSettings& appSettings,
                  const Infrastructure::InternetReachabilityChecker& internetReachabilityChecker,
                  Infrastructure::IUserTokenService& userTokenService, DataAccess::IRepository& repository)
        : clientApi_(clientApi),
          cryptographyService_(cryptographyService),
          _serviceResponseHandler(serviceResponseHandler),
          _appSettings(appSettings),
          _internetReachabilityChecker(internetReachabilityChecker),
          _userTokenService(userTokenService),
          _repository(repository) {}

    const std::optional<Domain::Client::TempLoginCredential>& tempLoginCredential() const override {
        return tempLoginCredential_;
    }
    void DeleteTempLoginCredential() override;
    Platform::Engine::Routine GetAccountsByDeviceId(
        Infrastructure::ServiceCallback<std::vector<Models::Client::AccountsByDeviceIdServiceOutput>> callback)
        override;
    void LoadTempLoginCredential() override;
    Platform::Engine::Routine LogError(std::string message, std::string stackTrace, Platform::Engine::LogType type,
                                       Callback callback) override;
    Platform::Engine::Routine LoginByUserId(std::int64_t userId, TokensCallback callback) override;
    Platform::Engine::Routine LoginByVerificationCode(std::int64_t loginId, std::string verificationCode,
                                                      TokensCallback callback) override;
    Platform::Engine::Routine RefreshTokens(TokensCallback callback) override;
    Platform::Engine::Routine RequestLoginVerificationCodeByEmail(
        std::string email,
        Infrastructure::ServiceCallback<std::optional<Models::Client::RequestLoginVerificationCodeServiceOutput>>
            callback) override;
    void SaveTempLoginCredentail(std::string email, std::int64_t loginId) override;
    Platform::Engine::Routine SetNotificationState(bool notificationEnabled, Callback callback) override;
    Platform::Engine::Routine SetNotificationToken(std::string token, Callback callback) override;

    // The classification text of a sign-in reply that succeeded without a token pair.
    static constexpr std::string_view NoTokensMessage = "The sign-in reply carried no tokens.";

    // A held login code this old or older is dropped when loaded.
    static constexpr std::int64_t CredentialLifetimeMinutes = 10;

private:
    // Stores the reply's tokens when it carries both; true when it did.
    bool StoreTokens(const WebApi::Models::Client::LoginApiOutput& tokens);
    template <typename StartApi>
    Platform::Engine::Routine Login(StartApi startApi, TokensCallback callback);

    WebApi::IClientApi& clientApi_;
    const Core::Security::ICryptographyService& cryptographyService_;
    Infrastructure::IServiceResponseHandler& _serviceResponseHandler;
    const Infrastructure::AppSettings& _appSettings;
    const Infrastructure::InternetReachabilityChecker& _internetReachabilityChecker;
    Infrastructure::IUserTokenService& _userTokenService;
    DataAccess::IRepository& _repository;
    std::optional<Domain::Client::TempLoginCredential> tempLoginCredential_;
};

}  // namespace Palquin::Services
