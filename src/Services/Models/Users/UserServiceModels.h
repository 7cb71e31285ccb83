#pragma once

// Other players: ranking rows, invited users, one user's statistics and search
// hits. Made afresh for each reply and owned by the caller.

#include "Core/Utils/DateTime.h"
#include "Services/Models/GroupGames/CategoryModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Palquin::Services::Models::Users {

using OptionalText = std::optional<std::string>;

struct UsersByLevelServiceOutput {
    OptionalText avatarPartIds;
    OptionalText displayName;
    std::int32_t level = 0;
    std::int32_t score = 0;
    std::int32_t rank = 0;
    std::int64_t userId = 0;
    std::int32_t donate = 0;
    bool operator==(const UsersByLevelServiceOutput&) const = default;
};

// The rows by score carry the same fields.
using UsersByScoreServiceOutput = UsersByLevelServiceOutput;

struct UserByQuestionServiceOutput : UsersByLevelServiceOutput {
    std::int32_t confirmedQuestionCount = 0;  // the user's submitted questions that were accepted
    bool operator==(const UserByQuestionServiceOutput&) const = default;
};

struct InvitedUserServiceOutput {
    OptionalText avatarPartIds;
    bool claimed = false;  // the reward for this user was collected
    std::int32_t coins = 0;
    OptionalText displayName;
    std::int32_t level = 0;
    Core::Utils::DateTime registerDate{};
    std::int64_t userId = 0;
    bool operator==(const InvitedUserServiceOutput&) const = default;
};

struct StatsModel {
    std::optional<GroupGames::CategoryModel> category;  // none when the server sent none
    std::int32_t correctAnswers = 0;
    std::int32_t incorrectAnswers = 0;
    bool operator==(const StatsModel&) const = default;
};

struct GroupStatsModel {
    OptionalText title;
    std::int32_t badge = 0;
    bool operator==(const GroupStatsModel&) const = default;
};

struct LeaderboardRank {
    std::int32_t dayFirstRank = 0;
    std::int32_t daySecondRank = 0;
    std::int32_t dayThirdRank = 0;
    std::int32_t monthFirstRank = 0;
    std::int32_t monthSecondRank = 0;
    std::int32_t monthThirdRank = 0;
    std::int32_t weekFirstRank = 0;
    std::int32_t weekSecondRank = 0;
    std::int32_t weekThirdRank = 0;
    bool operator==(const LeaderboardRank&) const = default;
};

struct UserStatsServiceOutput {
    OptionalText displayName;
    std::int32_t draws = 0;
    std::int32_t losses = 0;
    std::vector<StatsModel> details;  // one per category, in the server's order
    std::optional<GroupStatsModel> group;  // none when the user has no group
    std::int64_t id = 0;
    std::int32_t wins = 0;
    std::int32_t score = 0;
    std::int32_t level = 0;
    OptionalText avatarPartIds;
    std::int32_t donate = 0;
    std::int32_t groupGameStarCount = 0;
    std::optional<LeaderboardRank> leagueRank;
};

// The caller sets what it filters on; unset values are not sent.
struct UsersSearchServiceInput {
    OptionalText displayName;
    std::optional<std::int32_t> minLevel;
    std::optional<std::int32_t> minScore;
    std::optional<std::int32_t> maxLevel;
    std::optional<std::int32_t> maxScore;
    std::optional<std::int64_t> userId;
};

struct UsersSearchServiceOutput {
    OptionalText avatarPartIds;
    OptionalText displayName;
    std::int64_t id = 0;
    std::int32_t level = 0;
    std::int32_t score = 0;
    bool operator==(const UsersSearchServiceOutput&) const = default;
};

}  // namespace Palquin::Services::Models::Users
