#pragma once

// The player's own account: friends, blocked users, private chat, chat and
// friendly-match settings, profile, display name, avatar, mobile number, the
// first tutorial, referral links, the inviter code and device accounts.
//
// Services hold this interface; AccountApi.h has the client (and the JSON codec).

#include "WebApi/ApiCallback.h"
#include "WebApi/Models/Account/AccountModels.h"

namespace Palquin::WebApi {

class IAccountApi {
public:
    using Users = std::vector<Models::Account::UserApiModel>;
    virtual ~IAccountApi() = default;

    virtual Routine AddFriend(std::int64_t userId, ApiCallback<> callback) = 0;
    virtual Routine Block(std::int64_t userId, ApiCallback<> callback) = 0;
    virtual Routine ChangeDisplayName(Models::Text displayName, ApiCallback<> callback) = 0;
    virtual Routine CompleteTutorial(ApiCallback<> callback) = 0;
    virtual Routine ConfirmMobile(Models::Text verificationCode, ApiCallback<> callback) = 0;
    // encryptedDeviceId is passed through as the caller enciphered it.
    virtual Routine Create(Models::Text encryptedDeviceId, ApiCallback<Models::Account::CreateApiOutput> callback) = 0;
    virtual Routine EnableChat(bool chatEnabled, ApiCallback<> callback) = 0;
    virtual Routine GetBlockedUsers(ApiCallback<Users> callback) = 0;
    virtual Routine GetChat(std::int64_t userId, ApiCallback<std::vector<Models::Account::ChatApiOutput>> callback) = 0;
    virtual Routine GetFriends(ApiCallback<Users> callback) = 0;
    virtual Routine GetGameRequesters(ApiCallback<Users> callback) = 0;
    virtual Routine GetReferralLinks(ApiCallback<Models::Account::InviteCodeApiOutput> callback) = 0;
    virtual Routine RedeemInviterCode(Models::Text code, ApiCallback<> callback) = 0;
    virtual Routine RemoveFriend(std::int64_t userId, ApiCallback<> callback) = 0;
    virtual Routine SendMessage(std::int64_t userId, Models::Text Message, ApiCallback<> callback) = 0;
    virtual Routine SetAvatar(std::int32_t avatar, ApiCallback<> callback) = 0;
    virtual Routine SetFriendlyGameState(Domain::Enums::FriendlyGameRequest value, ApiCallback<> callback) = 0;
    // Takes no display name: the body always carries the fixed one the server expects.
    virtual Routine SetProfile(Models::Text fullName, Domain::Enums::Gender gender, Models::Text birthdate,
                               std::int32_t cityId, ApiCallback<> callback) = 0;
    virtual Routine SetMobile(Models::Text mobile, ApiCallback<> callback) = 0;
    virtual Routine Unblock(std::int64_t userId, ApiCallback<> callback) = 0;
};

}  // namespace Palquin::WebApi
