#pragma once

// Stands in for the opponent of a turn-based match that has none yet, so match
// rows and pages never deal with a missing player. The container holds a single
// shared copy, made at start-up; it is never changed afterwards.

#include <cstdint>
#include <string>

namespace Palquin::Presentation::HomePage {

struct UnspecifiedCompetitor {
    std::int64_t id = -1;
    std::string displayName = "در انتظار حریف";
    std::string avatarPartIds = "0";
};

}  // namespace Palquin::Presentation::HomePage
