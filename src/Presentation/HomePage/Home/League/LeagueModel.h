#pragma once

// One row of a player league table, as the league pages show it, and the
// league kinds of the user leagues. Plain data.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Palquin::Presentation::HomePage::Home::League {

enum class LeagueType : std::int32_t { Daily = 0, Weekly = 1, Monthly = 2, Seasonly = 3 };

struct LeagueModel {
    std::optional<std::string> avatarPartIds;
    std::optional<std::string> displayName;
    bool isMyUser = false;
    std::int32_t leagueScore = 0;  // points in this league period
    std::int32_t level = 0;
    std::int32_t rank = 0;   // the server's place
    std::int32_t score = 0;  // the player's overall score
    std::int64_t userId = 0;
    bool operator==(const LeagueModel&) const = default;
};

// Opens another player's card (the user dialog box) with its title and button
// flags (1 add friend, 2 friendly game, 4 profile, 8 cancel); the scene sets it.
using OpenUserDialogBox = std::function<void(const std::string& title, std::int64_t userId,
                                             const std::optional<std::string>& displayName,
                                             const std::optional<std::string>& avatarPartIds, std::int32_t level,
                                             std::int32_t score, std::int32_t buttonFlags)>;

}  // namespace Palquin::Presentation::HomePage::Home::League
