#pragma once

// The account service and the friend lookups (see IAccountService.h). One shared
// instance each for the app's run; the references are owned by the composition
// root. The account service follows the start-up service's game-data
// replacements for its whole life. Main thread only.

#include "Core/Security/ICryptographyService.h"
#include "DataAccess/IRepository.h"
#include "Services/IAccountService.h"
#include "Services/IStartupService.h"
#include "Services/Infrastructure/IUserTokenService.h"
#include "Services/Infrastructure/InternetReachabilityChecker.h"
#include "Services/Infrastructure/ServiceResponseHandler.h"
#include "WebApi/IAccountApi.h"

#include <string_view>

namespace Palquin::Services {

class AccountService final : public IAccountService {
public:
    AccountService(WebApi::IAccountApi& accountApi, const Core::Security::ICryptographyService& cryptographyService,
                   Infrastructure::IServiceResponseHandler& serviceResponseHandler, IStartupService& startupService,
                   const Infrastructure::InternetReachabilityChecker& internetReachabilityChecker,
                   Infrastructure::IUserTokenService& userTokenService, DataAccess::IRepository& repository);

    Models::Startup::AccountDetailsServiceModel* data() const override;
    bool isFirstRun() const override { return isFirstRun_; }
    void isFirstRun(bool value) override { isFirstRun_ = value; }
    const std::optional<Domain::Account::TempEmailRegistrationCredential>& tempEmailRegistrationCredential()
        const override {
        return tempEmailRegistrationCredential_;
    }
    const std::optional<Domain::Account::TempMobileRegistrationCredential>& tempMobileRegistrationCredential()
        const override {
        return tempMobileRegistrationCredential_;
    }
    std::int64_t userId() const override;

    Platform::Engine::Routine AddFriend(std::int64_t id, Models::Startup::OptionalText displayName, std::int32_t level,
                                        std::int32_t score, Models::Startup::OptionalText avatarPartIds,
                                        Callback callback) override;
    Platform::Engine::Routine Block(std::int64_t userId, Callback callback) override;
    Platform::Engine::Routine ChangeDisplayName(std::string displayName, Callback callback) override;
    Platform::Engine::Routine CompleteTutorial(Callback callback) override;
    Platform::Engine::Routine ConfirmMobile(std::string verificationCode, Callback callback) override;
    Platform::Engine::Routine Create(Answer<std::optional<Models::Account::CreateServiceOutput>> callback) override;
    void DeleteTempMobileRegistrationCredential() override;
    Platform::Engine::Routine EnableChat(bool chatEnabled, Callback callback) override;
    std::int32_t GetAllowAnsweringMultipleTimeCost() override;
    Platform::Engine::Routine GetBlockedUsers(Answer<Users> callback) override;
    Platform::Engine::Routine GetChat(std::int64_t userId,
                                      Answer<std::vector<Models::Account::ChatServiceOutput>> callback) override;
    std::int32_t GetExtraTimeHelpCost() override;
    Platform::Engine::Routine GetFriends(Answer<Users> callback) override;
    Platform::Engine::Routine GetGameRequesters(Answer<Users> callback) override;
    Platform::Engine::Routine GetReferralLinks(
        Answer<std::optional<Models::Account::InviteCodeServiceOutput>> callback) override;
    std::int32_t GetUseTwoWrongChoicesHintCost() override;
    void LoadTempMobileRegistrationCredential() override;
    Platform::Engine::Routine RedeemInviterCode(std::string code, Callback callback) override;
    Platform::Engine::Routine RemoveFriend(std::int64_t userId, Callback callback) override;
    Platform::Engine::Routine SendMessage(std::int64_t userId, std::string Message, Callback callback) override;
    Platform::Engine::Routine SetAvatar(std::int32_t avatarPartId, Callback callback) override;
    Platform::Engine::Routine SetFriendlyGameState(Domain::Enums::FriendlyGameRequest value,
                                                   Callback callback) override;
    Platform::Engine::Routine SetProfile(std::string fullName, Domain::Enums::Gender gender,
                                         Models::Startup::OptionalText birthdate, std::int32_t cityId,
                                         Callback callback) override;
    Platform::Engine::Routine SetMobile(std::string mobile, Callback callback) override;
    Platform::Engine::Routine Unblock(std::int64_t userId, Callback callback) override;
    Domain::Enums::OAuthTokensValidationResult ValidateTokens(std::int32_t expireThreshold) override;
    std::int32_t GetHintHelpCost() override;

    // The avatar text after wearing `avatarPartId`: the worn ids of that kind (and
    // the 0 that stands for "no part of the first kind" when the kind is the
    // first) leave, the new id goes last. 0 takes the first kind off. Throws
    // std::invalid_argument("invalid AvatarPartId") for an id other than 0 outside
    // 1000-8999. Pieces of `current` that are not integers are dropped; an absent
    // or empty text is no parts.
    static std::string WearAvatarPart(const Models::Startup::OptionalText& current, std::int32_t avatarPartId);

    // A held credential this old or older is dropped when loaded.
    static constexpr std::int64_t CredentialLifetimeMinutes = 10;

private:
    // An operation without a reply model whose success runs `onSuccess` on the account data.
    template <typename StartApi, typename OnSuccess>
    Platform::Engine::Routine Plain(StartApi startApi, OnSuccess onSuccess, Callback callback);
    Platform::Engine::Routine Users_(
        Platform::Engine::Routine (WebApi::IAccountApi::*fetch)(WebApi::ApiCallback<WebApi::IAccountApi::Users>),
        Answer<Users> callback);
    void SaveTempMobileRegistrationCredential(const std::string& mobile);

    WebApi::IAccountApi& accountApi_;
    const Core::Security::ICryptographyService& cryptographyService_;
    Infrastructure::IServiceResponseHandler& _serviceResponseHandler;
    IStartupService& _startupService;
    const Infrastructure::InternetReachabilityChecker& _internetReachabilityChecker;
    Infrastructure::IUserTokenService& _userTokenService;
    DataAccess::IRepository& _repository;

    bool isFirstRun_ = false;
    std::optional<Domain::Account::TempEmailRegistrationCredential> tempEmailRegistrationCredential_;
    std::optional<Domain::Account::TempMobileRegistrationCredential> tempMobileRegistrationCredential_;
    Platform::Engine::Subscription gameDataChanged_;
};

class FriendHelperService final : public IFriendHelperService {
public:
    explicit FriendHelperService(IStartupService& startupService) : _startupService(startupService) {}

    std::int32_t friendCount() const override;
    std::vector<std::int64_t> GetAll() const override;
    bool IsFriend(std::int64_t id) const override;

private:
    IStartupService& _startupService;
};

}  // namespace Palquin::Services
