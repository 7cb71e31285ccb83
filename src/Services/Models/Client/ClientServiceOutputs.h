#pragma once

// What the sign-in service answers besides tokens: the accounts already made on
// this device and the id of a login-code request. Plain records.

#include "Core/Json/JsonModel.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Palquin::Services::Models::Client {

struct AccountsByDeviceIdServiceOutput {
    std::optional<std::string> avatarPartIds;
    std::optional<std::string> displayName;
    std::int32_t level = 0;
    std::int32_t score = 0;
    std::int64_t userId = 0;
    bool operator==(const AccountsByDeviceIdServiceOutput&) const = default;
};
BOOST_DESCRIBE_STRUCT(AccountsByDeviceIdServiceOutput, (), (avatarPartIds, displayName, level, score, userId))

// Sent back with the code the user types.
struct RequestLoginVerificationCodeServiceOutput {
    std::int64_t loginId = 0;
    bool operator==(const RequestLoginVerificationCodeServiceOutput&) const = default;
};
BOOST_DESCRIBE_STRUCT(RequestLoginVerificationCodeServiceOutput, (), (loginId))

}  // namespace Palquin::Services::Models::Client
