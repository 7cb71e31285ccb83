#pragma once

// The rules of a turn-based match as the local server keeps it: who starts a round,
// which categories are offered, opening a step, answering it, handing the turn over,
// ending the match, and a bot's whole turn. Pure functions over the match record
// the client reads, so what the server stores is what it sends.
//
//   auto game = NewMatch(501, player, bot, GameType::RankedMatch, 60, now, tables);
//   SelectCategory(game, GameTurnType::FirstUser, 2, tables);
//   auto step = OpenStep(game, GameTurnType::FirstUser, 0, now);
//   auto answer = AnswerStep(game, GameTurnType::FirstUser, 0, MultipleChoice::B, now, tables);
//
// No state of their own; callers serialise access to a match.

#include "support/LocalServer/WorldTables.h"

#include "Domain/Enums/ApiResultCode.h"
#include "support/LocalServer/MatchWire.h"

#include <optional>
#include <string>

namespace Palquin::Testing::LocalServer {

using Game = Wire::GameApiOutput;
using Domain::Enums::ApiResultCode;
using Domain::Enums::GameTurnType;
using Domain::Enums::MultipleChoice;
using DateTime = Core::Utils::DateTime;

// A refusal the server answers with its result code and message.
struct Refusal {
    ApiResultCode code = ApiResultCode::GeneralError;
    std::string message;
};

template <typename T>
struct Outcome {
    std::optional<T> value;
    Refusal refusal;
    bool ok() const { return value.has_value(); }
};

struct MatchPlayer {
    std::int64_t id = 0;
    std::string displayName;
    std::string avatar;
    std::int32_t level = 0;
};

// The first user starts the even rounds (0, 2, 4), the second user the odd ones.
GameTurnType RoundStarter(std::int32_t roundIndex);
GameTurnType Other(GameTurnType side);
std::optional<GameTurnType> SideOf(const Game& game, std::int64_t userId);

// A match with round 0 opened and the first user to choose.
Game NewMatch(std::int64_t id, const MatchPlayer& first, const MatchPlayer& second,
              Domain::Enums::GameType type, std::int32_t turnMinutes, DateTime now, const WorldTables& tables);

Outcome<bool> SelectCategory(Game& game, GameTurnType side, std::int32_t categoryId, const WorldTables& tables);
// A new offer for the side's round while no category is chosen: the categories that follow the old ones.
Outcome<std::vector<Wire::ChangeCategoriesApiOutput>> ChangeCategories(Game& game, GameTurnType side,
                                                                                      const WorldTables& tables);
Outcome<Wire::GetStepApiOutput> OpenStep(Game& game, GameTurnType side, std::int32_t index,
                                                         DateTime now);
// Answering the third step finishes the turn and hands the match on.
Outcome<Wire::AnswerApiOutput> AnswerStep(Game& game, GameTurnType side, std::int32_t index,
                                                          MultipleChoice answer, DateTime now,
                                                          const WorldTables& tables);
// The right choice of a step the side has opened.
Outcome<MultipleChoice> CorrectAnswer(const Game& game, GameTurnType side, std::int32_t index);

// Plays the side's current turn: chooses the first offered category when the round is
// the side's to choose, answers the first `rightAnswers` steps right, the rest wrong.
// True when it played anything.
bool PlayOneTurn(Game& game, GameTurnType side, std::int32_t rightAnswers, DateTime now, const WorldTables& tables);

// Plays every turn that falls to `side` until the match is the other side's or over.
bool PlayWholeTurns(Game& game, GameTurnType side, std::int32_t rightAnswers, DateTime now,
                    const WorldTables& tables);

// The side's time ran out: the match ends with that side the loser.
void TimeUp(Game& game, GameTurnType side, DateTime now);

bool IsFinished(const Game& game);
// The match's points of one side (right answers).
std::int32_t PointsOf(const Game& game, GameTurnType side);

}  // namespace Palquin::Testing::LocalServer
