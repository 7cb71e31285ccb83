#pragma once

// The Persian "how long ago" text shown beside chat messages, news, histories and
// the game list. Callers pass the event's time and the server-synchronised now.

#include "Core/Utils/DateTime.h"

#include <string>

namespace Palquin::Core::Utils {

struct DateTimeUtils {
    static std::string ToPersianElapsedTimeString(const DateTime& startTime, const DateTime& endTime);
};

}  // namespace Palquin::Core::Utils
