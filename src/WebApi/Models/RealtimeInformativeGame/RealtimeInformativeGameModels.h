#pragma once

// The lobby of the real-time competitions.

#include "WebApi/Models/WireTypes.h"

namespace Palquin::WebApi::Models::RealtimeInformativeGame {

// Declared in PascalCase, like `Scores`; read without regard to case.
struct ScoreClass {
    std::int32_t Rank = 0;
    std::int32_t Score = 0;  // negative for a loss
};
BOOST_DESCRIBE_STRUCT(ScoreClass, (), (Rank, Score))

struct GetTablesApiOutput {
    std::int32_t id = 0;
    std::int32_t inGamePlayerCount = 0;
    std::int32_t playerCount = 0;
    std::int32_t prizeCoins = 0;
    std::int32_t requiredCoins = 0;
    List<ScoreClass> Scores;
    Text title;
};
BOOST_DESCRIBE_STRUCT(GetTablesApiOutput, (),
                      (id, inGamePlayerCount, playerCount, prizeCoins, requiredCoins, Scores, title))

struct StartSearchingApiInput {
    std::int32_t tableId = 0;
};
BOOST_DESCRIBE_STRUCT(StartSearchingApiInput, (), (tableId))

struct StartSearchingApiOutput {
    std::int32_t inSearchPlayerCount = 0;
};
BOOST_DESCRIBE_STRUCT(StartSearchingApiOutput, (), (inSearchPlayerCount))

}  // namespace Palquin::WebApi::Models::RealtimeInformativeGame
