#pragma once

// The lobby of the real-time competitions as the table service answers it, and
// the leaderboard row the competition page builds from pushed rows. Plain
// records; the caller owns them.

#include "Domain/Enums/MatchEnums.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Palquin::Services::Models::RealtimeInformativeGame {

using Text = std::optional<std::string>;

// Declared in PascalCase like the wire's score rows.
struct ScoreClass {
    std::int32_t Rank = 0;
    std::int32_t Score = 0;  // the score for that rank
    bool operator==(const ScoreClass&) const = default;
};

struct GetTablesServiceOutput {
    std::int32_t id = 0;
    std::int32_t index = 0;  // the table's place in the reply, from 1
    std::int32_t inGamePlayerCount = 0;
    std::int32_t playerCount = 0;
    std::int32_t prizeCoins = 0;
    std::int32_t requiredCoins = 0;  // coins needed to play
    std::vector<ScoreClass> Scores;  // in the server's order; empty when the server sent none
    Text title;
    bool operator==(const GetTablesServiceOutput&) const = default;
};

struct StartSearchingServiceOutput {
    std::int32_t inSearchPlayerCount = 0;  // players searching at the table now
    bool operator==(const StartSearchingServiceOutput&) const = default;
};

// One leaderboard row of a running competition; filled by the competition page.
struct RealtimeMiniGameUserServiceOutput {
    Text avatar;  // avatar part ids
    Text displayName;
    std::int32_t level = 0;
    std::int32_t totalRemaningTimeInSeconds = 0;
    std::int32_t rightAnsweredCount = 0;
    std::int32_t points = 0;
    std::int64_t userId = 0;
    std::int32_t rank = 0;
    Domain::Enums::InformativeGameState state = Domain::Enums::InformativeGameState::WaitingToJoin;
    bool operator==(const RealtimeMiniGameUserServiceOutput&) const = default;
};

}  // namespace Palquin::Services::Models::RealtimeInformativeGame
