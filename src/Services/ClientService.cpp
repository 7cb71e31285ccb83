#include "Services/ClientService.h"

#include "Services/Infrastructure/DeviceIdentifier.h"
#include "Services/Infrastructure/RefreshedTokens.h"
#include "Services/Infrastructure/RemoteCall.h"
#include "Services/Infrastructure/ServerTime.h"
#include "Services/Infrastructure/StoredRow.h"

#include <chrono>
#include <memory>
#include <utility>

namespace Palquin::Services {

using namespace Infrastructure;
using Domain::OAuthTokens;
using Domain::Client::TempLoginCredential;
using Models::Client::AccountsByDeviceIdServiceOutput;
using Models::Client::RequestLoginVerificationCodeServiceOutput;
using Platform::Engine::Application;
using Platform::Engine::Routine;
using WebApi::ApiCallback;
namespace Api = WebApi::Models::Client;

bool ClientService::StoreTokens(const Api::LoginApiOutput& tokens) { return StoreTokenPair(_userTokenService, tokens); }

template <typename StartApi>
Routine ClientService::Login(StartApi startApi, TokensCallback callback) {
    return RemoteCall<std::optional<OAuthTokens>, Api::LoginApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler, std::move(startApi),
        // Whatever the flags: a reply with tokens is a sign-in.
        [this](const Api::LoginApiOutput& m) {
            return StoreTokens(m) ? _userTokenService.tokens() : std::optional<OAuthTokens>();
        },
        // A success without a pair signs nobody in: the player is told it failed,
        // rather than being sent round to the sign-in again.
        [](HttpResponse<Api::LoginApiOutput>& reply, const std::optional<OAuthTokens>& output) {
            if (!reply.isSucceeded || output) return;
            reply.isSucceeded = false;
            reply.isProtocolError = true;
            reply.resultCode = Domain::Enums::ApiResultCode::Error;
            reply.errorMessage = std::string(NoTokensMessage);
        },
        std::move(callback));
}

Routine ClientService::LoginByUserId(std::int64_t userId, TokensCallback callback) {
    return Login(
        [this, userId](ApiCallback<Api::LoginApiOutput> done) {
            Api::LoginByUserIdApiInput input;
            input.encryptedDeviceId = EncryptedDeviceId(cryptographyService_);
            input.platform = _appSettings.marketModule.GetId();
            input.platformVersion = AppSettings::version();
            input.userId = userId;
            return clientApi_.LoginByUserId(std::move(input), std::move(done));
        },
        std::move(callback));
}

Routine ClientService::LoginByVerificationCode(std::int64_t loginId, std::string verificationCode,
                                               TokensCallback callback) {
    return Login(
        [this, loginId, verificationCode](ApiCallback<Api::LoginApiOutput> done) {
            Api::LoginByVerificationCodeApiInput input;
            input.code = verificationCode;
            input.encryptedDeviceId = EncryptedDeviceId(cryptographyService_);
            input.loginId = loginId;
            input.platform = _appSettings.marketModule.GetId();
            input.platformVersion = AppSettings::version();
            return clientApi_.LoginByMobile(std::move(input), std::move(done));
        },
        std::move(callback));
}

Routine ClientService::RefreshTokens(TokensCallback callback) {
    // The refresh token this request carries. A replay of an earlier refresh (held
    // in the pending slot and sent just before this one) may have renewed the pair
    // meanwhile; the server then refuses this one's retired token.
    auto sent = std::make_shared<std::string>();
    return RemoteCall<std::optional<OAuthTokens>, Api::RefreshTokensApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, sent](ApiCallback<Api::RefreshTokensApiOutput> done) {
            Api::RefreshTokensApiInput input;
            input.platform = _appSettings.marketModule.GetId();
            input.platformVersion = AppSettings::version();
            // Without stored tokens the server refuses the refresh, which sends the user to login.
            if (auto held = _userTokenService.tokens()) input.refreshToken = held->refreshToken;
            *sent = input.refreshToken.value_or(std::string());
            return clientApi_.RefreshTokens(std::move(input), std::move(done));
        },
        [this](const Api::RefreshTokensApiOutput& m) {
            StoreTokens(m);
            return _userTokenService.tokens();
        },
        // A refused refresh answers with the tokens still held; refused because the
        // pair was renewed by a replay in between, it is that renewal's success.
        [this, sent](HttpResponse<Api::RefreshTokensApiOutput>& reply, std::optional<OAuthTokens>& output) {
            output = _userTokenService.tokens();
            if (reply.isSucceeded || reply.resultCode != Domain::Enums::ApiResultCode::InvalidRefreshToken) return;
            const std::string held = output ? output->refreshToken.value_or(std::string()) : std::string();
            if (held.empty() || held == *sent) return;
            reply.isSucceeded = true;
            reply.isApiError = false;
            reply.isHttpError = false;
            reply.resultCode = Domain::Enums::ApiResultCode::Ok;
            reply.errorMessage.reset();
        },
        std::move(callback));
}

Routine ClientService::GetAccountsByDeviceId(ServiceCallback<std::vector<AccountsByDeviceIdServiceOutput>> callback) {
    using Accounts = std::vector<Api::AccountsByDeviceIdApiOutput>;
    return RemoteCall<std::vector<AccountsByDeviceIdServiceOutput>, Accounts>(
        _internetReachabilityChecker, _serviceResponseHandler,
        // The server looks the accounts up by the plain identifier.
        [this](ApiCallback<Accounts> done) {
            return clientApi_.GetAccountsByDeviceId(Application::deviceUniqueIdentifier(), std::move(done));
        },
        [](const Accounts& reply) {
            std::vector<AccountsByDeviceIdServiceOutput> out;
            out.reserve(reply.size());
            for (const auto& a : reply) out.push_back({a.avatar, a.displayName, a.level, a.score, a.userId});
            return out;
        },
        std::move(callback));
}

Routine ClientService::LogError(std::string message, std::string stackTrace, Platform::Engine::LogType type,
                                Callback callback) {
    return RemoteCallPlain(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, message, stackTrace, type](ApiCallback<> done) {
            return clientApi_.LogError(
                Api::LogErrorApiInput{message, stackTrace, std::string(Platform::Engine::LogTypeName(type))},
                std::move(done));
        },
        std::move(callback));
}

Routine ClientService::RequestLoginVerificationCodeByEmail(
    std::string email, ServiceCallback<std::optional<RequestLoginVerificationCodeServiceOutput>> callback) {
    return RemoteCall<std::optional<RequestLoginVerificationCodeServiceOutput>,
                      Api::RequestLoginVerificationCodeApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, email](ApiCallback<Api::RequestLoginVerificationCodeApiOutput> done) {
            return clientApi_.RequestLoginVerificationCodeByEmail(email, std::move(done));
        },
        [](const Api::RequestLoginVerificationCodeApiOutput& m) {
            return std::optional(RequestLoginVerificationCodeServiceOutput{m.loginId});
        },
        std::move(callback));
}

Routine ClientService::SetNotificationState(bool notificationEnabled, Callback callback) {
    return RemoteCallPlain(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, notificationEnabled](ApiCallback<> done) {
            return clientApi_.SetNotificationState(notificationEnabled, std::move(done));
        },
        std::move(callback));
}

Routine ClientService::SetNotificationToken(std::string token, Callback callback) {
    return RemoteCallPlain(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, token](ApiCallback<> done) { return clientApi_.SetNotificationToken(token, std::move(done)); },
        std::move(callback));
}

// The number typed is the player's own: the stored row holds it enciphered, and
// only the loaded record holds it in the clear.
void ClientService::SaveTempLoginCredentail(std::string email, std::int64_t loginId) {
    if (!tempLoginCredential_) tempLoginCredential_.emplace();
    tempLoginCredential_->email = std::move(email);
    tempLoginCredential_->loginId = loginId;
    tempLoginCredential_->modifiedTime = ServerTime::now();
    TempLoginCredential stored = *tempLoginCredential_;
    stored.email = cryptographyService_.EncryptWithBuiltInPassword(tempLoginCredential_->email.value_or(""));
    (void)StoredRow::Save(_repository, stored);
    tempLoginCredential_->entityId = stored.entityId;
}

void ClientService::LoadTempLoginCredential() {
    tempLoginCredential_ = StoredRow::First<TempLoginCredential>(_repository);
    if (!tempLoginCredential_) return;
    if (ServerTime::now() - tempLoginCredential_->modifiedTime >= std::chrono::minutes(CredentialLifetimeMinutes)) {
        DeleteTempLoginCredential();
        return;
    }
    // A row this build cannot decipher (damaged, or kept in the clear) is dropped.
    std::string number;
    try {
        number = cryptographyService_.DecryptWithBuiltInPassword(tempLoginCredential_->email.value_or(""));
    } catch (const Core::Security::FormatError&) {
        number.clear();
    }
    if (number.empty()) {
        DeleteTempLoginCredential();
        return;
    }
    tempLoginCredential_->email = std::move(number);
}

void ClientService::DeleteTempLoginCredential() {
    tempLoginCredential_.reset();
    (void)_repository.DeleteAll<TempLoginCredential>();
}

}  // namespace Palquin::Services
