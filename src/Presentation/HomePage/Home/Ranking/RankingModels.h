#pragma once

// The rows of the ranking lists (players by score, level or confirmed
// questions; groups by score or wins) and the modes that say which list and
// which slice of it a page shows. Plain data.

#include <cstdint>
#include <optional>
#include <string>

namespace Palquin::Presentation::HomePage::Home::Ranking {

enum class UserRankViewMode : std::int32_t { Score = 0, Level = 1, Question = 2 };
enum class GroupRankViewMode : std::int32_t { Score = 0, Win = 1 };
// The top of a list by pages of 50, or the rows around the player (one request).
enum class SubRankViewMode : std::int32_t { TopUsers = 0, NearbyUsers = 1 };

struct RankModel {
    std::optional<std::string> AvatarPartIds;
    std::optional<std::string> DisplayName;
    std::int32_t Donate = 0;  // kept, not shown
    bool IsMyUser = false;
    std::int32_t Level = 0;
    std::int32_t Rank = 0;
    std::int32_t Score = 0;
    std::int64_t UserId = 0;
    std::int32_t ConfirmedQuestion = 0;  // 0 unless the list is by questions
    UserRankViewMode userRankViewMode = UserRankViewMode::Score;
    bool operator==(const RankModel&) const = default;
};

struct GroupModel {
    std::int32_t Badge = 0;
    std::int64_t Id = 0;
    bool IsMyGroup = false;
    std::int32_t MemberCount = 0;
    std::int32_t Rank = 0;
    std::optional<std::string> Title;
    std::int32_t TotalScore = 0;
    std::int32_t Wins = 0;
    bool operator==(const GroupModel&) const = default;
};

}  // namespace Palquin::Presentation::HomePage::Home::Ranking
