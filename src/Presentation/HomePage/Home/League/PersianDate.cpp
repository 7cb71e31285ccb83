/*
 * Converts between plain Gregorian dates and Solar Hijri dates through ICU's Persian calendar. Two
 * helpers carry both directions: PartsOf takes a DateTime apart into Persian year, month and day,
 * and FromPersian puts such parts together again as a DateTime at 00:00. The next-month and
 * next-season sums read the parts, step to the first of a month and convert back. Each conversion
 * makes its own calendar, so calls share no state.
 */
#include "Presentation/HomePage/Home/League/PersianDate.h"

#include <fmt/format.h>
#include <memory>
#include <stdexcept>
#include <string>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

namespace Palquin::Presentation::HomePage::Home::League {

namespace {

using Core::Utils::DateTime;

// One tick is 100 ns, so a millisecond holds 10,000 of them; ICU counts in milliseconds.
constexpr double ticksPerMillisecond = 10'000.0;

// A Persian calendar on UTC, so a wall-clock date maps to itself.
std::unique_ptr<icu::Calendar> PersianCalendar() {
    UErrorCode status = U_ZERO_ERROR;
    // createInstance takes ownership of the time zone it is given, hence the clone of the shared
    // GMT object.
    std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), icu::Locale("fa_IR@calendar=persian"), status));
    if (U_FAILURE(status) || !calendar) throw std::runtime_error("The Persian calendar is not available");
    return calendar;
}

struct PersianParts {
    int year = 0;
    int month = 0;  // 1 to 12
    int day = 0;
};

PersianParts PartsOf(const DateTime& date) {
    auto calendar = PersianCalendar();
    UErrorCode status = U_ZERO_ERROR;
    // ICU counts from the Unix epoch, so the epoch's ticks come off before scaling and go back on
    // in FromPersian.
    calendar->setTime(static_cast<double>(date.ticks() - DateTime::UnixEpochTicks) / ticksPerMillisecond, status);
    PersianParts parts;
    parts.year = calendar->get(UCAL_EXTENDED_YEAR, status);
    // ICU months start at 0; the rest of the code counts from 1.
    parts.month = calendar->get(UCAL_MONTH, status) + 1;
    parts.day = calendar->get(UCAL_DATE, status);
    // ICU calls do nothing once status holds an error, so one check after the three reads covers
    // them all.
    if (U_FAILURE(status)) throw std::runtime_error("The Persian calendar could not read the date");
    return parts;
}

DateTime FromPersian(int year, int month, int day) {
    auto calendar = PersianCalendar();
    UErrorCode status = U_ZERO_ERROR;
    // Clears the present time that a new calendar starts with; otherwise its hour and minute would
    // stay in the result.
    calendar->clear();
    calendar->set(UCAL_EXTENDED_YEAR, year);
    calendar->set(UCAL_MONTH, month - 1);
    calendar->set(UCAL_DATE, day);
    const UDate ms = calendar->getTime(status);
    if (U_FAILURE(status)) throw std::runtime_error("The Persian calendar could not build the date");
    const auto ticks = static_cast<std::int64_t>(ms * ticksPerMillisecond) + DateTime::UnixEpochTicks;
    return DateTime(ticks - ticks % DateTime::TicksPerDay);
}

// Day 1 of the Persian month after (year, month).
DateTime FirstOfNextMonth(int year, int month) {
    return month >= 12 ? FromPersian(year + 1, 1, 1) : FromPersian(year, month + 1, 1);
}

// Does no bounds check of its own: the caller must make sure that from + count lies within the
// text.
int Digits(std::string_view text, std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') throw std::invalid_argument("Not a Persian date: " + std::string(text));
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

DateTime PersianDate::ToGregorianDateTime(std::string_view persianDate) {
    // The furthest read is the day at 8 and 9, so ten characters are enough; text after them is
    // ignored.
    if (persianDate.size() < 10) throw std::invalid_argument("Not a Persian date: " + std::string(persianDate));
    return FromPersian(Digits(persianDate, 0, 4), Digits(persianDate, 5, 2), Digits(persianDate, 8, 2));
}

int PersianDate::GetPersianYear(const DateTime& dateTime) { return PartsOf(dateTime).year; }

int PersianDate::GetPersianMonth(const DateTime& dateTime) { return PartsOf(dateTime).month; }

int PersianDate::GetPersianSeason(const DateTime& dateTime) {
    const int month = GetPersianMonth(dateTime);
    if (month < 1 || month > 12) throw std::logic_error(fmt::format("Invalid Persian month {0}", month));
    // Integer division groups the months by three: month 6 gives 5 / 3 + 1 = 2, month 7 gives 6 /
    // 3 + 1 = 3.
    return (month - 1) / 3 + 1;
}

DateTime PersianDate::NextPersianMonth(const DateTime& gregorianDate) {
    const auto parts = PartsOf(gregorianDate);
    // The month is padded to two digits because ToGregorianDateTime reads fixed positions: year
    // 1403, month 7 becomes "1403/07/01".
    const auto first = ToGregorianDateTime(fmt::format("{0}/{1:0>2}/{2}", parts.year, parts.month, "01"));
    const auto firstParts = PartsOf(first);
    return FirstOfNextMonth(firstParts.year, firstParts.month);
}

DateTime PersianDate::NextPersianSeason(const DateTime& gregorianDate) {
    const int year = GetPersianYear(gregorianDate);
    const int season = GetPersianSeason(gregorianDate);
    // season * 3 is the season's last month. Month 5 is in season 2, so the result is day 1 of
    // month 7; season 4 gives month 12 and rolls into the next year.
    return FirstOfNextMonth(year, season * 3);
}

}  // namespace Palquin::Presentation::HomePage::Home::League
