/*
 * Turns each account, friend, chat and settings operation into a path, an input model or query,
 * and a replay choice, then hands these to the Get, Post and PostNone helpers of ApiClient. The
 * helpers build the request, send it and answer the callback. No method here checks its arguments
 * or keeps anything between calls. The replay choice is the main difference in behaviour: Yes
 * sends the request through the shared pending slot, while No goes past it.
 */
#include "WebApi/AccountApi.h"

namespace Palquin::WebApi {

using namespace Models::Account;

namespace {

// The server ignores the display name of a profile update but expects this one.
constexpr const char* kProfileDisplayName = "324324";

// AddFriend, Block, RemoveFriend and Unblock share this body, so those four differ only in path
// and replay choice.
FriendBlockUnblockApiInput UserOf(std::int64_t userId) {
    FriendBlockUnblockApiInput input;
    input.userId = userId;
    return input;
}

// Builds the shared base text; ConfirmMobile and RedeemInviterCode each convert it to their own
// input type, which is the type Post then serializes.
Models::Shared::CodeText CodeOf(Models::Text code) {
    Models::Shared::CodeText input;
    input.code = std::move(code);
    return input;
}

}  // namespace

// With Yes, a failed request still held in the slot is replayed first; if that fails again, this
// one is not sent and the callback gets the earlier failure.
Routine AccountApi::AddFriend(std::int64_t userId, ApiCallback<> callback) {
    return Post("Users/AddFriend", UserOf(userId), Replayed::Yes, std::move(callback));
}

// With No, the slot is neither read nor filled: the block goes out even while another request is
// held, and a failed one is not kept for replay.
Routine AccountApi::Block(std::int64_t userId, ApiCallback<> callback) {
    return Post("Users/Block", UserOf(userId), Replayed::No, std::move(callback));
}

Routine AccountApi::ChangeDisplayName(Models::Text displayName, ApiCallback<> callback) {
    DisplayNameApiInput input;
    input.displayName = std::move(displayName);
    return Post("Accounts/ChangeDisplayName", std::move(input), Replayed::Yes, std::move(callback));
}

Routine AccountApi::CompleteTutorial(ApiCallback<> callback) {
    return PostNone("Accounts/CompleteTutorial", Replayed::Yes, std::move(callback));
}

Routine AccountApi::ConfirmMobile(Models::Text verificationCode, ApiCallback<> callback) {
    return Post("Accounts/ConfirmMobileRegistration", VerificationCode(CodeOf(std::move(verificationCode))),
                Replayed::Yes, std::move(callback));
}

Routine AccountApi::Create(Models::Text encryptedDeviceId, ApiCallback<CreateApiOutput> callback) {
    CreateApiInput input;
    input.encryptedDeviceId = std::move(encryptedDeviceId);
    // The model type is named because it cannot be deduced from the lambda or function a caller
    // may pass; the other posts here use the default, which reports only status and flags.
    return Post<CreateApiOutput>("Accounts/Create", std::move(input), Replayed::Yes, std::move(callback));
}

Routine AccountApi::EnableChat(bool chatEnabled, ApiCallback<> callback) {
    EnableChatApiInput input;
    input.enabled = chatEnabled;
    return Post("Settings/SetChatStatus", input, Replayed::Yes, std::move(callback));
}

Routine AccountApi::GetBlockedUsers(ApiCallback<Users> callback) {
    // Empty braces make a QueryPairs with a count of zero, so the URL is left without a query.
    return Get<Users>("Users/GetBlockedUsers", {}, Replayed::No, std::move(callback));
}

Routine AccountApi::GetChat(std::int64_t userId, ApiCallback<std::vector<ChatApiOutput>> callback) {
    // The key and the number are kept as given until the URL is built; a userId of 42 ends it with
    // "?UserId=42".
    return Get<std::vector<ChatApiOutput>>("Users/GetChat", {"UserId", userId}, Replayed::No,
                                           std::move(callback));
}

Routine AccountApi::GetFriends(ApiCallback<Users> callback) {
    return Get<Users>("Users/GetFriends", {}, Replayed::No, std::move(callback));
}

Routine AccountApi::GetGameRequesters(ApiCallback<Users> callback) {
    return Get<Users>("Users/GetGameRequesters", {}, Replayed::No, std::move(callback));
}

Routine AccountApi::GetReferralLinks(ApiCallback<InviteCodeApiOutput> callback) {
    return Get<InviteCodeApiOutput>("Accounts/GetReferralLinks", {}, Replayed::No, std::move(callback));
}

Routine AccountApi::RedeemInviterCode(Models::Text code, ApiCallback<> callback) {
    return Post("Accounts/RedeemInviterCode", CodeApiInput(CodeOf(std::move(code))), Replayed::Yes,
                std::move(callback));
}

Routine AccountApi::RemoveFriend(std::int64_t userId, ApiCallback<> callback) {
    return Post("Users/RemoveFriend", UserOf(userId), Replayed::Yes, std::move(callback));
}

// A failed message is not held for replay, so the caller has to send it again; each call posts
// separately.
Routine AccountApi::SendMessage(std::int64_t userId, Models::Text Message, ApiCallback<> callback) {
    SendMessageRequestApiInput input;
    input.message = std::move(Message);
    input.userId = userId;
    return Post("Users/SendMessage", std::move(input), Replayed::No, std::move(callback));
}

Routine AccountApi::SetAvatar(std::int32_t avatar, ApiCallback<> callback) {
    AvatarApiInput input;
    input.avatar = avatar;
    return Post("Accounts/SetAvatar", input, Replayed::Yes, std::move(callback));
}

Routine AccountApi::SetFriendlyGameState(Domain::Enums::FriendlyGameRequest value, ApiCallback<> callback) {
    FriendlyGameStateApiInput input;
    input.friendlyGameRequestStatus = value;
    return Post("Settings/SetFriendlyGameRequestStatus", input, Replayed::Yes, std::move(callback));
}

// Takes no display name, since a chosen one goes through ChangeDisplayName. The birthdate is
// passed on as the text given, without a format check.
Routine AccountApi::SetProfile(Models::Text fullName, Domain::Enums::Gender gender, Models::Text birthdate,
                               std::int32_t cityId, ApiCallback<> callback) {
    SetProfileApiInput input;
    input.fullName = std::move(fullName);
    input.displayName = kProfileDisplayName;
    input.gender = gender;
    input.birthdate = std::move(birthdate);
    input.cityId = cityId;
    return Post("Accounts/SetProfile", std::move(input), Replayed::No, std::move(callback));
}

// Registering the number and confirming it with ConfirmMobile are separate posts; nothing is
// remembered here to link them.
Routine AccountApi::SetMobile(Models::Text mobile, ApiCallback<> callback) {
    MobileApiInput input;
    input.mobile = std::move(mobile);
    return Post("Accounts/RegisterMobile", std::move(input), Replayed::Yes, std::move(callback));
}

// Matches Block in going past the slot, whereas AddFriend and RemoveFriend both use it.
Routine AccountApi::Unblock(std::int64_t userId, ApiCallback<> callback) {
    return Post("Users/Unblock", UserOf(userId), Replayed::No, std::move(callback));
}

Routine AccountApi::SetGrade(Domain::Enums::Grade grade, ApiCallback<> callback) {
    SetGradeApiInput input;
    input.grade = grade;
    return Post("Accounts/SetGrade", input, Replayed::No, std::move(callback));
}

}  // namespace Palquin::WebApi
