/*
 * Declares the account operations as overrides of an interface, on top of the protected request
 * helpers of ApiClient. Callers start an operation, run the routine it returns and receive the
 * reply in the callback they passed.
 */
#pragma once

// The Web API client behind IAccountApi.

#include "WebApi/ApiClient.h"
#include "WebApi/IAccountApi.h"

namespace Palquin::WebApi {

// ApiClient is a private base, so its helpers stay out of reach of callers, and an AccountApi
// cannot be handled or deleted as an ApiClient from outside.
class AccountApi final : public IAccountApi, private ApiClient {
public:
    // The order differs from the base constructor, which takes the JSON and pending services last,
    // as pointers that may be null. Both are given here: without the pending service, a replayed
    // operation would throw std::logic_error when it begins.
    AccountApi(Infrastructure::IHttpRequest& httpRequest, Infrastructure::IUrlService& urlService,
               const Core::Json::IJsonService& jsonService, Infrastructure::IHttpResponseHandler& httpResponseHandler,
               Infrastructure::IPendingRequestService& pendingRequestService)
        : ApiClient(httpRequest, urlService, httpResponseHandler, &jsonService, &pendingRequestService) {}

    Routine AddFriend(std::int64_t userId, ApiCallback<> callback) override;
    Routine Block(std::int64_t userId, ApiCallback<> callback) override;
    Routine ChangeDisplayName(Models::Text displayName, ApiCallback<> callback) override;
    Routine CompleteTutorial(ApiCallback<> callback) override;
    Routine ConfirmMobile(Models::Text verificationCode, ApiCallback<> callback) override;
    Routine Create(Models::Text encryptedDeviceId, ApiCallback<Models::Account::CreateApiOutput> callback) override;
    Routine EnableChat(bool chatEnabled, ApiCallback<> callback) override;
    Routine GetBlockedUsers(ApiCallback<Users> callback) override;
    Routine GetChat(std::int64_t userId, ApiCallback<std::vector<Models::Account::ChatApiOutput>> callback) override;
    Routine GetFriends(ApiCallback<Users> callback) override;
    Routine GetGameRequesters(ApiCallback<Users> callback) override;
    Routine GetReferralLinks(ApiCallback<Models::Account::InviteCodeApiOutput> callback) override;
    Routine RedeemInviterCode(Models::Text code, ApiCallback<> callback) override;
    Routine RemoveFriend(std::int64_t userId, ApiCallback<> callback) override;
    Routine SendMessage(std::int64_t userId, Models::Text Message, ApiCallback<> callback) override;
    Routine SetAvatar(std::int32_t avatar, ApiCallback<> callback) override;
    Routine SetFriendlyGameState(Domain::Enums::FriendlyGameRequest value, ApiCallback<> callback) override;
    // Texts are taken by value and moved into the routine, which runs after this call returns, so
    // the caller's strings need not stay alive.
    Routine SetProfile(Models::Text fullName, Domain::Enums::Gender gender, Models::Text birthdate,
                       std::int32_t cityId, ApiCallback<> callback) override;
    Routine SetMobile(Models::Text mobile, ApiCallback<> callback) override;
    Routine Unblock(std::int64_t userId, ApiCallback<> callback) override;

    // In no interface and without a caller; kept for the server's contract.
    Routine SetGrade(Domain::Enums::Grade grade, ApiCallback<> callback);
};

}  // namespace Palquin::WebApi
