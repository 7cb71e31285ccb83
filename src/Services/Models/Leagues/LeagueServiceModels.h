#pragma once

// One page of a league table, of players or of groups: rows in the server's
// order and the player's own row when the server sends one. Made afresh for
// each reply and owned by the caller.

#include "Core/Utils/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Palquin::Services::Models::Leagues {

struct LeagueServiceOutput {
    struct UserServiceOutput {
        std::optional<std::string> avatarPartIds;
        std::optional<std::string> displayName;
        std::int32_t level = 0;
        std::int32_t leagueScore = 0;  // points in this league
        std::int32_t score = 0;        // overall score
        std::int32_t rank = 0;
        std::int64_t userId = 0;
        bool operator==(const UserServiceOutput&) const = default;
    };
    std::vector<UserServiceOutput> topUsers;  // empty also when the reply had no list
    std::optional<UserServiceOutput> user;
    Core::Utils::DateTime endDate{};
};

struct GroupLeagueServiceOutput {
    struct GroupModel {
        std::int32_t badge = 0;
        std::int64_t id = 0;
        std::optional<std::string> title;
        std::int32_t score = 0;
        std::int32_t rank = 0;
        bool operator==(const GroupModel&) const = default;
    };
    std::optional<GroupModel> group;
    std::vector<GroupModel> topGroups;  // empty also when the reply had no list
};

}  // namespace Palquin::Services::Models::Leagues
