#pragma once

// Calendar sums of the Solar Hijri calendar on plain dates: a date's Persian
// year, month and season, the first day of the next month or season, and a
// "yyyy/mm/dd" Persian date read back as a Gregorian date at 00:00. Dates are
// wall-clock values (no time zone is applied). Any thread.

#include <string_view>

#include "Core/Utils/DateTime.h"

namespace Palquin::Presentation::HomePage::Home::League {

struct PersianDate {
    using DateTime = Core::Utils::DateTime;

    // Reads year (0-3), month (5-6) and day (8-9); std::invalid_argument for a text too short or not digits.
    static DateTime ToGregorianDateTime(std::string_view persianDate);
    static int GetPersianYear(const DateTime& dateTime);
    // 1 to 12.
    static int GetPersianMonth(const DateTime& dateTime);
    // 1 for months 1-3 ... 4 for 10-12.
    static int GetPersianSeason(const DateTime& dateTime);
    static DateTime NextPersianMonth(const DateTime& gregorianDate);
    static DateTime NextPersianSeason(const DateTime& gregorianDate);
};

}  // namespace Palquin::Presentation::HomePage::Home::League
