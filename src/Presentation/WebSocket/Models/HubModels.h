#pragma once

// The typed arguments of pushed hub messages. The JSON keys are the field names
// exactly; numbers are JSON numbers and enumerations travel as their numbers.
// A key the message lacks leaves the field at its default.

#include "Domain/Enums/GroupEnums.h"
#include "Domain/Enums/MatchEnums.h"
#include "Domain/Enums/Province.h"

#include <boost/describe.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Palquin::Presentation::WebSocket::Models {

// The player's figures, pushed by "UserUpdated".
struct UserDetailsModel {
    std::int32_t coins = 0;
    std::int32_t experience = 0;
    std::int32_t level = 0;
    std::int32_t score = 0;
};
BOOST_DESCRIBE_STRUCT(UserDetailsModel, (), (coins, experience, level, score))

// The requester of a friendly match, pushed by "RequestFriendlyMatch".
struct RequestFriendlyMatchModel {
    std::string avatarPartIds;
    std::string displayName;
    std::int64_t id = 0;
    std::int32_t level = 0;
    std::int32_t score = 0;
};
BOOST_DESCRIBE_STRUCT(RequestFriendlyMatchModel, (), (avatarPartIds, displayName, id, level, score))

// The new settings of the current group, pushed by "GroupEdited".
struct GroupEditModel {
    std::int32_t badge = 0;
    std::string description;
    Domain::Enums::GroupJoiningState joiningState = Domain::Enums::GroupJoiningState::Open;
    std::int32_t minLevelToJoin = 1;
    std::int32_t minScoreToJoin = 0;
    std::optional<Domain::Enums::Province> province;
    std::string title;
};
BOOST_DESCRIBE_STRUCT(GroupEditModel, (),
                      (badge, description, joiningState, minLevelToJoin, minScoreToJoin, province, title))

// One mini-game of a real-time match, pushed by "NewMiniGame". `gameJson` is the
// mini-game's own content, read by the mini-game itself.
struct RealTimeMiniGameModel {
    Domain::Enums::MiniGameType miniGameType = Domain::Enums::MiniGameType::Trivia;
    std::int32_t index = 0;
    std::string gameJson;
};
BOOST_DESCRIBE_STRUCT(RealTimeMiniGameModel, (), (miniGameType, index, gameJson))

struct InformativeGameLeaderboardUserModel {
    std::int32_t rightAnsweredCount = 0;
    std::int32_t totalRemainingTimeInSeconds = 0;
    std::string displayName;
    std::string avatar;
    std::int32_t level = 0;
    std::int64_t userId = 0;
    std::int32_t points = 0;
};
BOOST_DESCRIBE_STRUCT(InformativeGameLeaderboardUserModel, (),
                      (rightAnsweredCount, totalRemainingTimeInSeconds, displayName, avatar, level, userId, points))

// The leaderboard between mini-games, pushed by "LeaderboardUpdated". All
// mini-games finished with no leaderboard time left ends the match.
struct InformativeGameLeaderboardModel {
    std::vector<InformativeGameLeaderboardUserModel> users;  // rank order: first is rank 1
    float leaderboardTimeInSeconds = 0;
    bool miniGamesFinished = false;
    std::optional<std::int32_t> nextminiGameIndex;
    std::int32_t totalminiGameCount = 0;
};
BOOST_DESCRIBE_STRUCT(InformativeGameLeaderboardModel, (),
                      (users, leaderboardTimeInSeconds, miniGamesFinished, nextminiGameIndex, totalminiGameCount))

}  // namespace Palquin::Presentation::WebSocket::Models
