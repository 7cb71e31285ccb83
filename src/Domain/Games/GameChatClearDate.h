#pragma once

// When the player last cleared each match's chat; older messages stay hidden.
// One record is stored. Filled only through Add, it holds at most one entry per match.

#include "Domain/Entity.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Palquin::Domain::Games {

struct GameChatClearDate : Entity {
    struct GameDate {
        Core::Json::DateTime dateTime{};
        std::int64_t gameId = 0;
        bool operator==(const GameDate&) const = default;
        BOOST_DESCRIBE_CLASS(GameDate, (), (dateTime, gameId), (), ())
    };
    std::vector<GameDate> gameDates;

    // Overwrites the match's entry, or appends one.
    void Add(std::int64_t gameId, Core::Json::DateTime dateTime);
    std::optional<Core::Json::DateTime> GetDateTime(std::int64_t gameId) const;
    void Remove(std::int64_t gameId);
    void RemoveAll() { gameDates.clear(); }
    bool operator==(const GameChatClearDate&) const = default;
};
BOOST_DESCRIBE_STRUCT(GameChatClearDate, (Entity), (gameDates))

}  // namespace Palquin::Domain::Games
