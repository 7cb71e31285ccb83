#pragma once

// One player's turn in one round, and its question steps (at most three).

#include "Core/Json/JsonModel.h"
#include "Domain/Enums/MatchEnums.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Palquin::Domain::Games {

using Core::Json::DateTime;

struct GameAnswer {
    std::optional<DateTime> endDate;     // answered or timed out
    std::optional<DateTime> finishDate;  // only ever the server's
    std::int32_t index = 0;              // 0 to 2
    bool rightAnswered = false;
    std::optional<Enums::MultipleChoice> answer;  // none: no choice made
    DateTime startDate{};

    // Answered exactly when the end lies after the start; finishDate plays no part.
    bool IsAnswered() const { return endDate.has_value() && *endDate > startDate; }
    bool operator==(const GameAnswer&) const = default;
};
BOOST_DESCRIBE_STRUCT(GameAnswer, (), (endDate, finishDate, index, rightAnswered, answer, startDate))

struct GameTurn {
    std::vector<GameAnswer> answers;  // in the order the steps were started
    bool finished = false;            // submitted
    std::int32_t roundNumber = 0;
    std::int64_t userId = 0;  // -1: the opponent's turn while the match has none

    // -1 before the first step, 2 after the third. Derived, so never stored.
    std::int32_t stepIndex() const { return static_cast<std::int32_t>(answers.size()) - 1; }
    // By index, ties in list order; the list keeps its own order.
    std::vector<GameAnswer> GetSortedAnswers() const;
    bool operator==(const GameTurn&) const = default;
};
BOOST_DESCRIBE_STRUCT(GameTurn, (), (answers, finished, roundNumber, userId))

}  // namespace Palquin::Domain::Games
