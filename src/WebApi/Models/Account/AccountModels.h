#pragma once

// The player's own account: friends, blocks, private chat, settings, profile,
// display name, avatar, mobile number, referrals and device accounts. The user
// lists reply with the start-up area's user row.

#include "WebApi/Models/Shared/SharedShapes.h"
#include "WebApi/Models/Startup/StartupModels.h"
#include "WebApi/Models/WireTypes.h"

namespace Palquin::WebApi::Models::Account {

using Core::Json::DateTime;
using Startup::GameData::UserApiModel;

// Request bodies.

// Shared body of the friend add/remove and block/unblock calls.
using FriendBlockUnblockApiInput = Shared::UserReference;

struct DisplayNameApiInput {
    Text displayName;
};
BOOST_DESCRIBE_STRUCT(DisplayNameApiInput, (), (displayName))

// Confirms a registered mobile number.
using VerificationCode = Shared::CodeText;

struct CreateApiInput {
    Text encryptedDeviceId;
};
BOOST_DESCRIBE_STRUCT(CreateApiInput, (), (encryptedDeviceId))

using EnableChatApiInput = Shared::EnabledFlag;

// The inviter's code that the player redeems.
using CodeApiInput = Shared::CodeText;

struct SendMessageRequestApiInput {
    Text message;
    std::int64_t userId = 0;
};
BOOST_DESCRIBE_STRUCT(SendMessageRequestApiInput, (), (message, userId))

struct AvatarApiInput {
    std::int32_t avatar = 0;
};
BOOST_DESCRIBE_STRUCT(AvatarApiInput, (), (avatar))

struct FriendlyGameStateApiInput {
    Domain::Enums::FriendlyGameRequest friendlyGameRequestStatus{};
};
BOOST_DESCRIBE_STRUCT(FriendlyGameStateApiInput, (), (friendlyGameRequestStatus))

struct SetProfileApiInput {
    Text fullName;
    Text displayName;
    Domain::Enums::Gender gender{};
    Text birthdate;
    std::int32_t cityId = 0;
};
BOOST_DESCRIBE_STRUCT(SetProfileApiInput, (), (fullName, displayName, gender, birthdate, cityId))

struct MobileApiInput {
    Text mobile;
};
BOOST_DESCRIBE_STRUCT(MobileApiInput, (), (mobile))

struct SetGradeApiInput {
    Domain::Enums::Grade grade{};
};
BOOST_DESCRIBE_STRUCT(SetGradeApiInput, (), (grade))

// Replies.

struct CreateApiOutput {
    std::int64_t userId = 0;
};
BOOST_DESCRIBE_STRUCT(CreateApiOutput, (), (userId))

// One message of a private chat.
struct ChatApiOutput {
    DateTime createdDate{};
    Text message;
    std::int64_t receiverUserId = 0;
    std::optional<bool> seen;
    std::int64_t senderUserId = 0;
};
BOOST_DESCRIBE_STRUCT(ChatApiOutput, (), (createdDate, message, receiverUserId, seen, senderUserId))

struct InviteCodeApiOutput {
    Text myketLink;
    Text cafebazaarLink;
    Text directLink;
};
BOOST_DESCRIBE_STRUCT(InviteCodeApiOutput, (), (myketLink, cafebazaarLink, directLink))

// Declared for the server's contract; no operation sends these.

struct EmailApiInput {
    Text email;
};
BOOST_DESCRIBE_STRUCT(EmailApiInput, (), (email))

struct ExperienceAcceleratorApiInput {
    std::int32_t experienceAcceleratorId = 0;
};
BOOST_DESCRIBE_STRUCT(ExperienceAcceleratorApiInput, (), (experienceAcceleratorId))

struct SetFullNameApiInput {
    Text firstName;
    Text lastName;
};
BOOST_DESCRIBE_STRUCT(SetFullNameApiInput, (), (firstName, lastName))

}  // namespace Palquin::WebApi::Models::Account
