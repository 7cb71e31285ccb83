#pragma once

// A player as a match shows that player, and what one player received from it.

#include "Core/Json/JsonModel.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Palquin::Domain::Games {

struct GameUser {
    std::optional<std::string> avatarPartIds;  // the account's avatar format
    std::optional<std::string> displayName;
    std::int64_t id = 0;  // 0: no opponent found yet
    std::int32_t level = 0;
    std::int32_t points = 0;  // in this match
    bool operator==(const GameUser&) const = default;
};
BOOST_DESCRIBE_STRUCT(GameUser, (), (avatarPartIds, displayName, id, level, points))

struct GameReward {
    std::int32_t coinsReward = 0;
    std::int32_t experienceReward = 0;
    std::int32_t receivedScore = 0;
    bool operator==(const GameReward&) const = default;
};
BOOST_DESCRIBE_STRUCT(GameReward, (), (coinsReward, experienceReward, receivedScore))

}  // namespace Palquin::Domain::Games
