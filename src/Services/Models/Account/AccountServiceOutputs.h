#pragma once

// What the account service answers: the new account's id, the referral links
// and the messages of a private chat. Plain records owned by their holder.

#include "Core/Json/JsonModel.h"
#include "Core/Utils/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Palquin::Services::Models::Account {

struct CreateServiceOutput {
    std::int64_t userId = 0;
    bool operator==(const CreateServiceOutput&) const = default;
};
BOOST_DESCRIBE_STRUCT(CreateServiceOutput, (), (userId))

// The player's referral links: the Myket store, the Cafe Bazaar store, a direct download.
struct InviteCodeServiceOutput {
    std::optional<std::string> myketLink;
    std::optional<std::string> cafebazaarLink;
    std::optional<std::string> directLink;
    bool operator==(const InviteCodeServiceOutput&) const = default;
};
BOOST_DESCRIBE_STRUCT(InviteCodeServiceOutput, (), (myketLink, cafebazaarLink, directLink))

// One message of a private chat; `message` is an encoded chat envelope.
struct ChatServiceOutput {
    Core::Utils::DateTime createdDate{};
    std::optional<std::string> message;
    std::int64_t receiverUserId = 0;
    std::optional<bool> seen;
    std::int64_t senderUserId = 0;
    bool operator==(const ChatServiceOutput&) const = default;
};
BOOST_DESCRIBE_STRUCT(ChatServiceOutput, (), (createdDate, message, receiverUserId, seen, senderUserId))

}  // namespace Palquin::Services::Models::Account
