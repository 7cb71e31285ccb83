#pragma once

// Purpose: who a turn-based match shows as the opponent until one joins.
// Owner: the composition root makes one and the container hands it out.

#include <cstdint>
#include <string>

namespace Palquin::Presentation::Avatars {

struct UnspecifiedCompetitor {
    std::int64_t id = -1;
    std::string displayName = "در انتظار حریف";
    std::string avatarPartIds = "0";
};

}  // namespace Palquin::Presentation::Avatars
