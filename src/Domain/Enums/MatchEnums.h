#pragma once

// Enumerations of matches and questions. The numbers travel on the wire and are
// fixed; a number the server sends that names no member is kept as it is.

#include "Core/Attributes/DisplayNameAttribute.h"

#include <boost/describe/enum.hpp>

#include <cstdint>
#include <span>

namespace Palquin::Domain::Enums {

using Core::Attributes::DisplayNameAttribute;

enum class GameType : std::int32_t { RankedMatch = 0, FriendlyMatch = 1 };
BOOST_DESCRIBE_ENUM(GameType, RankedMatch, FriendlyMatch)
inline constexpr DisplayNameAttribute<GameType> GameTypeDisplayNames[] = {
    {GameType::RankedMatch, "رقابت فردی"}, {GameType::FriendlyMatch, "رقابت دوستانه"}};
constexpr std::span<const DisplayNameAttribute<GameType>> DisplayNames(GameType) { return GameTypeDisplayNames; }

enum class GameState : std::int32_t { Playing = 0, FirstPlayerTimeIsUp = 1, SecondPlayerTimeIsUp = 2, Finished = 3 };
BOOST_DESCRIBE_ENUM(GameState, Playing, FirstPlayerTimeIsUp, SecondPlayerTimeIsUp, Finished)

enum class GameTurnType : std::int32_t { FirstUser = 0, SecondUser = 1 };
BOOST_DESCRIBE_ENUM(GameTurnType, FirstUser, SecondUser)

enum class TurnAnswerIndex : std::int32_t { One = 0, Two = 1, Three = 2 };
BOOST_DESCRIBE_ENUM(TurnAnswerIndex, One, Two, Three)

enum class MultipleChoice : std::int32_t { A = 0, B = 1, C = 2, D = 3 };
BOOST_DESCRIBE_ENUM(MultipleChoice, A, B, C, D)

// One bit per kind, so a set of kinds fits in one integer.
enum class QuestionType : std::int32_t {
    QuadrupleQuestion = 1,
    MemoryMatrix = 2,
    MemoryMatch = 4,
    ThreeAddends = 8,
    Dissimilar = 16,
    Maximum = 32,
    Symmetry = 64,
    WordsTable = 128,
    MakingWords = 256,
    MemoryWheel = 512,
};
BOOST_DESCRIBE_ENUM(QuestionType, QuadrupleQuestion, MemoryMatrix, MemoryMatch, ThreeAddends, Dissimilar, Maximum,
                    Symmetry, WordsTable, MakingWords, MemoryWheel)

enum class MiniGameType : std::int32_t {
    Trivia = 0,
    MemoryMatrix = 1,
    MemoryMatch = 2,
    ThreeAddends = 3,
    Symmetry = 4,
    MakingWords = 5,
    MemoryWheel = 6,
};
BOOST_DESCRIBE_ENUM(MiniGameType, Trivia, MemoryMatrix, MemoryMatch, ThreeAddends, Symmetry, MakingWords, MemoryWheel)

enum class InformativeGameState : std::int32_t { WaitingToJoin = 0, Playing = 1, Finished = 2 };
BOOST_DESCRIBE_ENUM(InformativeGameState, WaitingToJoin, Playing, Finished)

enum class FriendlyGameRequest : std::int32_t { Open = 0, FriendsOnly = 1, Close = 2 };
BOOST_DESCRIBE_ENUM(FriendlyGameRequest, Open, FriendsOnly, Close)

enum class Grade : std::int32_t { None = 0, A = 1, B = 2, C = 3, D = 4, E = 5, F = 6 };
BOOST_DESCRIBE_ENUM(Grade, None, A, B, C, D, E, F)

}  // namespace Palquin::Domain::Enums
