#pragma once

// The signed-in player's account: the live account data of the current game
// data, the account operations against the server, the token check, the help
// prices and the mobile registration in progress.
//
//   if (auto* a = account.data()) a->coins(a->coins() - price);
//   Subscription s = account.dataChanged.Subscribe([](AccountPtr old, AccountPtr now) { Rebind(now); });
//   runner.Start(account.ChangeDisplayName("Sara", [](const ServiceResponse<>& r) { ... }));
//   if (account.ValidateTokens(172800) == OAuthTokensValidationResult::RefreshTokensNeeded) ...
//
// Remote operations ask the reachability check first (unreachable: an immediate
// answer, nothing sent, nothing changed), and apply their local effect to the
// account data only after a successful reply and before the callback runs.
// `data` is null while no game data is held; the local effects then do nothing.
// Main thread only.

#include "Domain/Account/TempEmailRegistrationCredential.h"
#include "Domain/Account/TempMobileRegistrationCredential.h"
#include "Domain/Enums/AccountEnums.h"
#include "Domain/Enums/MatchEnums.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Routine.h"
#include "Services/Infrastructure/ServiceResponse.h"
#include "Services/Models/Account/AccountServiceOutputs.h"
#include "Services/Models/Startup/AccountDetailsServiceModel.h"
#include "Services/Models/Startup/UserServiceModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Palquin::Services {

using AccountPtr = std::shared_ptr<Models::Startup::AccountDetailsServiceModel>;

class IAccountService {
public:
    using Callback = Infrastructure::ServiceCallback<>;
    using Users = std::vector<Models::Startup::UserServiceModel>;
    template <typename T>
    using Answer = Infrastructure::ServiceCallback<T>;

    virtual ~IAccountService() = default;

    // The live account details of the current game data; null without game data.
    virtual Models::Startup::AccountDetailsServiceModel* data() const = 0;
    virtual bool isFirstRun() const = 0;
    virtual void isFirstRun(bool value) = 0;
    virtual const std::optional<Domain::Account::TempEmailRegistrationCredential>& tempEmailRegistrationCredential()
        const = 0;
    virtual const std::optional<Domain::Account::TempMobileRegistrationCredential>& tempMobileRegistrationCredential()
        const = 0;
    // The player's id; 0 while no game data is held.
    virtual std::int64_t userId() const = 0;
    // (old account, null the first time; new account): raised on every game-data replacement.
    Platform::Engine::Event<AccountPtr, AccountPtr> dataChanged;

    // Only `id` is sent; the other values are the caller's.
    virtual Platform::Engine::Routine AddFriend(std::int64_t id, Models::Startup::OptionalText displayName,
                                                std::int32_t level, std::int32_t score,
                                                Models::Startup::OptionalText avatarPartIds, Callback callback) = 0;
    virtual Platform::Engine::Routine Block(std::int64_t userId, Callback callback) = 0;
    virtual Platform::Engine::Routine ChangeDisplayName(std::string displayName, Callback callback) = 0;
    virtual Platform::Engine::Routine CompleteTutorial(Callback callback) = 0;
    virtual Platform::Engine::Routine ConfirmMobile(std::string verificationCode, Callback callback) = 0;
    virtual Platform::Engine::Routine Create(Answer<std::optional<Models::Account::CreateServiceOutput>> callback) = 0;
    virtual void DeleteTempMobileRegistrationCredential() = 0;
    virtual Platform::Engine::Routine EnableChat(bool chatEnabled, Callback callback) = 0;
    virtual std::int32_t GetAllowAnsweringMultipleTimeCost() = 0;
    virtual Platform::Engine::Routine GetBlockedUsers(Answer<Users> callback) = 0;
    // The other player's messages, newest first (the server sends them oldest first).
    virtual Platform::Engine::Routine GetChat(std::int64_t userId,
                                              Answer<std::vector<Models::Account::ChatServiceOutput>> callback) = 0;
    virtual std::int32_t GetExtraTimeHelpCost() = 0;
    virtual Platform::Engine::Routine GetFriends(Answer<Users> callback) = 0;
    virtual Platform::Engine::Routine GetGameRequesters(Answer<Users> callback) = 0;
    virtual Platform::Engine::Routine GetReferralLinks(
        Answer<std::optional<Models::Account::InviteCodeServiceOutput>> callback) = 0;
    virtual std::int32_t GetUseTwoWrongChoicesHintCost() = 0;
    virtual void LoadTempMobileRegistrationCredential() = 0;
    virtual Platform::Engine::Routine RedeemInviterCode(std::string code, Callback callback) = 0;
    virtual Platform::Engine::Routine RemoveFriend(std::int64_t userId, Callback callback) = 0;
    // `Message` is an encoded chat envelope.
    virtual Platform::Engine::Routine SendMessage(std::int64_t userId, std::string Message, Callback callback) = 0;
    virtual Platform::Engine::Routine SetAvatar(std::int32_t avatarPartId, Callback callback) = 0;
    virtual Platform::Engine::Routine SetFriendlyGameState(Domain::Enums::FriendlyGameRequest value,
                                                           Callback callback) = 0;
    // `birthdate` is passed on unchanged.
    virtual Platform::Engine::Routine SetProfile(std::string fullName, Domain::Enums::Gender gender,
                                                 Models::Startup::OptionalText birthdate, std::int32_t cityId,
                                                 Callback callback) = 0;
    virtual Platform::Engine::Routine SetMobile(std::string mobile, Callback callback) = 0;
    virtual Platform::Engine::Routine Unblock(std::int64_t userId, Callback callback) = 0;
    // Judged locally from the stored tokens and the server clock; a refresh token is never judged.
    virtual Domain::Enums::OAuthTokensValidationResult ValidateTokens(std::int32_t expireThreshold) = 0;
    virtual std::int32_t GetHintHelpCost() = 0;
};

// Friend lookups on the current account data, read afresh at each call (0, empty
// and false while no game data is held).
class IFriendHelperService {
public:
    virtual ~IFriendHelperService() = default;
    virtual std::int32_t friendCount() const = 0;
    virtual std::vector<std::int64_t> GetAll() const = 0;
    virtual bool IsFriend(std::int64_t id) const = 0;
};

}  // namespace Palquin::Services
