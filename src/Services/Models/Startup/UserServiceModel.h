#pragma once

// Rows of other players: UserServiceModel for the friend, blocked-user and
// match-requester lists the account service answers; FriendServiceModel for the
// friend list screen's rows. Plain records owned by their holder.

#include "Core/Json/JsonModel.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Palquin::Services::Models::Startup {

struct GroupModel {
    std::int32_t badge = 0;
    std::optional<std::string> title;
    bool operator==(const GroupModel&) const = default;
};
BOOST_DESCRIBE_STRUCT(GroupModel, (), (badge, title))

struct UserServiceModel {
    std::optional<std::string> avatar;  // avatar part ids
    std::optional<std::string> displayName;
    std::optional<GroupModel> group;    // none when the user has no group
    std::int64_t id = 0;
    bool isUserOnline = false;
    std::int32_t level = 0;
    std::int32_t score = 0;
    bool operator==(const UserServiceModel&) const = default;
};
BOOST_DESCRIBE_STRUCT(UserServiceModel, (), (avatar, displayName, group, id, isUserOnline, level, score))

struct FriendServiceModel {
    std::optional<std::string> avatarPartIds;
    std::optional<std::string> displayName;
    std::int64_t id = 0;
    std::int32_t level = 0;
    std::int32_t score = 0;
    bool operator==(const FriendServiceModel&) const = default;
};
BOOST_DESCRIBE_STRUCT(FriendServiceModel, (), (avatarPartIds, displayName, id, level, score))

}  // namespace Palquin::Services::Models::Startup
