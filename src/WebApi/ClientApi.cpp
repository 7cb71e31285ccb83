#include "WebApi/ClientApi.h"

namespace Palquin::WebApi {

using namespace Models::Client;

Routine ClientApi::GetAccountsByDeviceId(Models::Text deviceId,
                                         ApiCallback<std::vector<AccountsByDeviceIdApiOutput>> callback) {
    return Get<std::vector<AccountsByDeviceIdApiOutput>>("Accounts/GetGuestAccounts",
                                                         {"deviceId", QueryText(deviceId)}, Replayed::No,
                                                         std::move(callback));
}

Routine ClientApi::LogError(LogErrorApiInput input, ApiCallback<> callback) {
    // An error report is never refused for a held replay slot (the app is about
    // to quit on it): then it goes out unreplayed and the held request stays.
    // Decided when the report starts, not when it was made.
    const Replayed replayed =
        _pendingRequestService && _pendingRequestService->pendingRequest() ? Replayed::No : Replayed::Yes;
    Routine post = Post("Clients/Log", std::move(input), replayed, std::move(callback));
    co_await post;
}

Routine ClientApi::LoginByUserId(LoginByUserIdApiInput input, ApiCallback<LoginApiOutput> callback) {
    return Post<LoginApiOutput>("Auth/LoginAsGuest", std::move(input), Replayed::No, std::move(callback));
}

Routine ClientApi::LoginByMobile(LoginByVerificationCodeApiInput input, ApiCallback<LoginApiOutput> callback) {
    return Post<LoginApiOutput>("Auth/LoginByMobile", std::move(input), Replayed::No, std::move(callback));
}

Routine ClientApi::RefreshTokens(RefreshTokensApiInput input, ApiCallback<RefreshTokensApiOutput> callback) {
    return Post<RefreshTokensApiOutput>("Auth/RefreshTokens", std::move(input), Replayed::Yes, std::move(callback));
}

Routine ClientApi::RequestLoginVerificationCodeByEmail(
    Models::Text mobile, ApiCallback<RequestLoginVerificationCodeApiOutput> callback) {
    RequestLoginCodeByEmailApiInput input;
    input.mobile = std::move(mobile);
    return Post<RequestLoginVerificationCodeApiOutput>("Auth/GetMobileLoginCode", std::move(input), Replayed::No,
                                                       std::move(callback));
}

Routine ClientApi::SetNotificationState(bool notificationEnabled, ApiCallback<> callback) {
    NotificationApiInput input;
    input.enabled = notificationEnabled;
    return Post("Settings/SetGameTurnNotificationStatus", input, Replayed::Yes, std::move(callback));
}

Routine ClientApi::SetNotificationToken(Models::Text token, ApiCallback<> callback) {
    NotificationTokenApiInput input;
    input.token = std::move(token);
    // Like an error report, a token upload never meets a busy replay slot: with a
    // request held it goes out unreplayed (the push component retries it itself).
    const Replayed replayed =
        _pendingRequestService && _pendingRequestService->pendingRequest() ? Replayed::No : Replayed::Yes;
    Routine post = Post("Startup/SetNotificationToken", std::move(input), replayed, std::move(callback));
    co_await post;
}

}  // namespace Palquin::WebApi
