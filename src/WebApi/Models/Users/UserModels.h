#pragma once

// Player rankings, invited users, one user's statistics and the user search.
// Every `avatar` is the ids of the avatar's parts joined by "-".

#include "WebApi/Models/GroupGames/CategoryModel.h"
#include "WebApi/Models/WireTypes.h"

namespace Palquin::WebApi::Models::Users {

using Core::Json::DateTime;

// Sent as query pairs, not as a body; null members add no pair (but see displayName).
struct UsersSearchApiInput {
    Text displayName;
    std::optional<std::int32_t> maxLevel;
    std::optional<std::int32_t> maxScore;
    std::optional<std::int32_t> minLevel;
    std::optional<std::int32_t> minScore;
    std::optional<std::int64_t> userId;
};
BOOST_DESCRIBE_STRUCT(UsersSearchApiInput, (), (displayName, maxLevel, maxScore, minLevel, minScore, userId))

// One row of a ranking by level or by score.
struct UsersByLevelApiOutput {
    Text avatar;
    Text displayName;
    std::int32_t donate = 0;
    std::int32_t level = 0;
    std::int32_t rank = 0;
    std::int32_t score = 0;
    std::int64_t userId = 0;
};
BOOST_DESCRIBE_STRUCT(UsersByLevelApiOutput, (), (avatar, displayName, donate, level, rank, score, userId))
using UsersByScoreApiOutput = UsersByLevelApiOutput;

struct UserByQuestionApiOutput {
    Text avatar;
    Text displayName;
    std::int32_t donate = 0;
    std::int32_t confirmedQuestionCount = 0;
    std::int32_t level = 0;
    std::int32_t rank = 0;
    std::int32_t score = 0;
    std::int64_t userId = 0;
};
BOOST_DESCRIBE_STRUCT(UserByQuestionApiOutput, (),
                      (avatar, displayName, donate, confirmedQuestionCount, level, rank, score, userId))

struct InvitedUserApiOutput {
    Text avatar;
    bool claimed = false;
    std::int32_t coinsReward = 0;
    Text displayName;
    std::int32_t level = 0;
    DateTime registerDate{};
    std::int64_t userId = 0;
};
BOOST_DESCRIBE_STRUCT(InvitedUserApiOutput, (),
                      (avatar, claimed, coinsReward, displayName, level, registerDate, userId))

namespace UserStatsApiOutputNested {

struct GroupStatsModel {
    Text title;
    std::int32_t badge = 0;
};
BOOST_DESCRIBE_STRUCT(GroupStatsModel, (), (title, badge))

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
};
BOOST_DESCRIBE_STRUCT(LeaderboardRank, (),
                      (dayFirstRank, daySecondRank, dayThirdRank, monthFirstRank, monthSecondRank, monthThirdRank,
                       weekFirstRank, weekSecondRank, weekThirdRank))

}  // namespace UserStatsApiOutputNested

struct UserStatsApiOutput {
    struct StatsModel {
        Nested<GroupGames::CategoryModel> category;
        std::int32_t correctAnswers = 0;
        std::int32_t incorrectAnswers = 0;
    };
    using GroupStatsModel = UserStatsApiOutputNested::GroupStatsModel;
    using LeaderboardRank = UserStatsApiOutputNested::LeaderboardRank;
    Text avatar;
    Text displayName;
    std::int32_t draws = 0;
    std::int64_t id = 0;
    std::int32_t level = 0;
    std::int32_t losses = 0;
    std::int32_t score = 0;
    List<StatsModel> details;
    Nested<GroupStatsModel> group;
    std::int32_t wins = 0;
    std::int32_t donate = 0;
    std::int32_t groupGameStarCount = 0;
    Nested<LeaderboardRank> leagueRank;
};
BOOST_DESCRIBE_STRUCT(UserStatsApiOutput::StatsModel, (), (category, correctAnswers, incorrectAnswers))
BOOST_DESCRIBE_STRUCT(UserStatsApiOutput, (),
                      (avatar, displayName, draws, id, level, losses, score, details, group, wins, donate,
                       groupGameStarCount, leagueRank))

struct UsersSearchApiOutput {
    Text avatar;
    Text displayName;
    std::int64_t id = 0;
    std::int32_t level = 0;
    std::int32_t score = 0;
};
BOOST_DESCRIBE_STRUCT(UsersSearchApiOutput, (), (avatar, displayName, id, level, score))

// Declared for the server's contract; no operation reads these.

namespace TopInvitersRewardApiOutputNested {

struct TopInviterRewardModel {
    std::int64_t userId = 0;
    Text avatarPartIds;
    Text displayName;
    std::int32_t totalPayment = 0;
    std::int32_t rank = 0;
    std::int32_t level = 0;
    std::int32_t score = 0;
};
BOOST_DESCRIBE_STRUCT(TopInviterRewardModel, (),
                      (userId, avatarPartIds, displayName, totalPayment, rank, level, score))

}  // namespace TopInvitersRewardApiOutputNested

struct TopInvitersRewardApiOutput {
    using TopInviterRewardModel = TopInvitersRewardApiOutputNested::TopInviterRewardModel;
    DateTime startDate{};
    DateTime endDate{};
    List<TopInviterRewardModel> topInviters;
    Nested<TopInviterRewardModel> user;
};
BOOST_DESCRIBE_STRUCT(TopInvitersRewardApiOutput, (), (startDate, endDate, topInviters, user))

struct UsersByInformativeScoreApiOutput {
    Text avatarPartIds;
    Text displayName;
    std::int32_t level = 0;
    std::int32_t rank = 0;
    std::int32_t score = 0;
    std::int64_t userId = 0;
    std::int32_t donate = 0;
};
BOOST_DESCRIBE_STRUCT(UsersByInformativeScoreApiOutput, (),
                      (avatarPartIds, displayName, level, rank, score, userId, donate))

}  // namespace Palquin::WebApi::Models::Users
