#pragma once

// One row of the record game's top users. Plain data.

#include <cstdint>
#include <optional>
#include <string>

namespace Palquin::Presentation::HomePage::Home::RecordGameRanking {

struct RankModel {
    std::optional<std::string> AvatarPartIds;
    std::optional<std::string> DisplayName;
    bool IsMyUser = false;
    std::int32_t Level = 0;
    std::int32_t Rank = 0;
    std::int32_t Score = 0;  // the best record
    std::int64_t UserId = 0;
    bool operator==(const RankModel&) const = default;
};

}  // namespace Palquin::Presentation::HomePage::Home::RecordGameRanking
