#pragma once

// The server's result codes. The numbers travel on the wire and are compared by
// services and screens; a reply may carry a number without a member, which is
// kept as it is (the enumeration is a plain int32 underneath).

#include <boost/describe/enum.hpp>

#include <cstdint>
#include <string>

namespace Palquin::Domain::Enums {

enum class ApiResultCode : std::int32_t {
    Error = -1,
    Ok = 0,
    GeneralError = 1,
    NotFound = 2,
    InvalidToken = 5,
    InvalidRefreshToken = 6,
    InvalidUser = 8,
    InvalidEmailFormat = 9,
    GameTimeIsUp = 11,
    UserNotFoundInGroup = 12,
    PermissionNotAllowed = 13,
    Full = 14,
    InsufficientLevel = 15,
    InsufficientScore = 16,
    YouAreNotInGroup = 17,
    LeaderCantLeave = 18,
    FriendlyGameAlreadyExists = 19,
    FriendlyGameBlocked = 20,
    RequestIsPending = 21,
    SendMessageFailed = 22,
    ServerStopped = 24,
    YouAreInAnotherGroup = 25,
    InvalidGroupJoiningStatus = 26,
    AlreadyLoggedIn = 27,
    ChatAlreadyReported = 29,
    AlreadyExists = 30,
    ConfirmMobileError = 33,
    SetMobileError = 34,
    RewardAlreadyClaimed = 37,
    TurnBasedFriendlyGameRequestError = 38,
    AnswerTimeIsUp = 39,
    InsufficientCoins = 40,
    InvalidPlatform = 42,
    InvalidEncryptedDeviceId = 43,
};

BOOST_DESCRIBE_ENUM(ApiResultCode, Error, Ok, GeneralError, NotFound, InvalidToken,
                    InvalidRefreshToken, InvalidUser, InvalidEmailFormat, GameTimeIsUp,
                    UserNotFoundInGroup, PermissionNotAllowed, Full, InsufficientLevel,
                    InsufficientScore, YouAreNotInGroup, LeaderCantLeave,
                    FriendlyGameAlreadyExists, FriendlyGameBlocked, RequestIsPending,
                    SendMessageFailed, ServerStopped, YouAreInAnotherGroup,
                    InvalidGroupJoiningStatus, AlreadyLoggedIn, ChatAlreadyReported,
                    AlreadyExists, ConfirmMobileError, SetMobileError, RewardAlreadyClaimed,
                    TurnBasedFriendlyGameRequestError, AnswerTimeIsUp, InsufficientCoins,
                    InvalidPlatform, InvalidEncryptedDeviceId)

// The member's name ("InvalidToken"), or the number in decimal ("3") for a
// value without a member; used in log lines.
std::string ToString(ApiResultCode code);

}  // namespace Palquin::Domain::Enums
