#pragma once

// One turn-based match kept on the device, with the rules every match screen
// asks of it: whose turn it is, who starts a round, the latest round, a player's
// turn, and how the match ended for a player. Plain data otherwise: no server,
// no clock, no storage. The match cache builds, changes and stores it.
//
//   GameTurn* mine = game.GetTurnByRound(game.GetLatestRound(), userId);   // null: no turn
//   if (game.GetResult(userId).state == ResultState::Won) ShowReward();
//
// Pointers it hands out point into its own lists and last until the lists are
// replaced (the next mapping of the server's copy). Main thread only.

#include "Domain/Entity.h"
#include "Domain/Enums/MatchEnums.h"
#include "Domain/Games/GameResult.h"
#include "Domain/Games/GameRound.h"
#include "Domain/Games/GameTurn.h"
#include "Domain/Games/GameUser.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Palquin::Domain::Games {

struct Game : Entity {
    bool isOpponentOnline = false;
    std::optional<DateTime> endDate;  // none while the match runs
    std::optional<GameUser> firstUser;
    std::optional<GameReward> firstUserReward;    // missing until the server sends one
    std::optional<Enums::GameTurnType> gameTurn;  // none: nobody's turn
    std::int64_t id = 0;                          // the server's match id
    DateTime modifiedDate{};
    std::int32_t newChatMessageCount = 0;  // device only: the server never sets it
    std::vector<GameRound> rounds;         // in the server's order
    std::optional<GameUser> secondUser;    // missing, or id 0, until an opponent is found
    std::optional<GameReward> secondUserReward;
    bool showedReward = false;  // device only
    DateTime startDate{};
    Enums::GameState state = Enums::GameState::Playing;
    std::vector<GameTurn> turns;
    std::optional<DateTime> turnStartedDate;
    Enums::GameType type = Enums::GameType::RankedMatch;
    std::optional<float> remainingMinutes;  // of the current turn, as the server computed them

    // The other player: the first user unless the caller is the first user; none
    // while there is no opponent.
    std::optional<GameUser> GetCompetitor(std::int64_t currentUserId) const;
    std::optional<GameUser> GetCurrentUser(std::int64_t currentUserId) const;
    std::optional<GameReward> GetCurrentUserReward(std::int64_t currentUserId) const;
    std::optional<std::int32_t> GetCompetitorPoints(std::int64_t currentUserId) const;
    // Highest round number; of equal numbers the first in the list. Null without rounds.
    GameRound* GetLatestRound();
    const GameRound* GetLatestRound() const;
    // By round number, equal numbers in list order.
    std::vector<GameRound> GetSortedRounds() const;
    // The first turn of that round and player; null when there is none (or no round).
    GameTurn* GetTurnByRound(const GameRound* round, std::int64_t userId);
    const GameTurn* GetTurnByRound(const GameRound* round, std::int64_t userId) const;
    GameResult GetResult(std::int64_t currentUserId) const;
    bool IsUserTurn(std::int64_t userId) const;
    // The first user starts the even rounds, the second user the odd ones.
    bool UserStartsRound(std::int64_t userId, std::int32_t roundNumber) const;
    void IncrementNewChatMessageCount() { ++newChatMessageCount; }
    void SetNewChatMessageCount(std::int32_t count) { newChatMessageCount = count; }

    bool operator==(const Game&) const = default;

private:
    bool HasOpponent() const { return secondUser.has_value() && secondUser->id != 0; }
    std::int64_t FirstUserId() const { return firstUser ? firstUser->id : 0; }
};
BOOST_DESCRIBE_STRUCT(Game, (Entity),
                      (isOpponentOnline, endDate, firstUser, firstUserReward, gameTurn, id, modifiedDate,
                       newChatMessageCount, rounds, secondUser, secondUserReward, showedReward, startDate, state, turns,
                       turnStartedDate, type, remainingMinutes))

}  // namespace Palquin::Domain::Games
