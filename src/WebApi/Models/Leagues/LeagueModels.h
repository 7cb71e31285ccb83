#pragma once

// One page of a league of players or of groups.

#include "WebApi/Models/WireTypes.h"

namespace Palquin::WebApi::Models::Leagues {

namespace LeagueApiOutputNested {

struct UserApiOutput {
    Text avatar;
    Text displayName;
    std::int32_t leagueScore = 0;
    std::int32_t level = 0;
    std::int32_t rank = 0;
    std::int32_t score = 0;
    std::int64_t userId = 0;
};
BOOST_DESCRIBE_STRUCT(UserApiOutput, (),
                      (avatar, displayName, leagueScore, level, rank, score, userId))

}  // namespace LeagueApiOutputNested

struct LeagueApiOutput {
    using UserApiOutput = LeagueApiOutputNested::UserApiOutput;
    Core::Json::DateTime endDate{};
    List<UserApiOutput> topUsers;
    Nested<UserApiOutput> user;  // the player's own row, when the server sends one
};
BOOST_DESCRIBE_STRUCT(LeagueApiOutput, (), (endDate, topUsers, user))

namespace GroupLeagueApiOutputNested {

struct GroupModel {
    std::int32_t badge = 0;
    std::int64_t id = 0;
    Text title;
    std::int32_t score = 0;
    std::int32_t win = 0;
    std::int32_t rank = 0;
};
BOOST_DESCRIBE_STRUCT(GroupModel, (), (badge, id, title, score, win, rank))

}  // namespace GroupLeagueApiOutputNested

struct GroupLeagueApiOutput {
    using GroupModel = GroupLeagueApiOutputNested::GroupModel;
    Nested<GroupModel> group;  // the player's group's row, when the server sends one
    List<GroupModel> topGroups;
};
BOOST_DESCRIBE_STRUCT(GroupLeagueApiOutput, (), (group, topGroups))

}  // namespace Palquin::WebApi::Models::Leagues
