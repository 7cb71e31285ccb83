#pragma once

// How a match stands for one player. `lostCause` names how the match was
// decided, for the winner as well as the loser.

#include <cstdint>
#include <optional>

namespace Palquin::Domain::Games {

enum class ResultLostCause : std::int32_t { TimesUp = 0, LessPoints = 1 };
enum class ResultState : std::int32_t { Playing = 0, Won = 1, Lost = 2, Tied = 3 };

struct GameResult {
    std::optional<ResultLostCause> lostCause;
    ResultState state = ResultState::Playing;
    bool operator==(const GameResult&) const = default;
};

}  // namespace Palquin::Domain::Games
