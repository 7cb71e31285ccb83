#pragma once

// The placeholder opponent shown wherever a turn-based match has no opponent
// yet. One record, set when the app is built and bound as a ready instance.

#include <cstdint>
#include <string>

namespace Palquin::Presentation::HomePage {

struct UnspecifiedCompetitor {
    std::int64_t id = -1;
    std::string displayName = "در انتظار حریف";
    std::string avatarPartIds = "0";
};

}  // namespace Palquin::Presentation::HomePage
