#include "Core/Utils/DateTime.h"
#include "Core/Utils/DateTimeUtils.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>

namespace {

using Palquin::Core::Utils::DateTime;
using Palquin::Core::Utils::DateTimeKind;
using Palquin::Core::Utils::DateTimeUtils;
using Palquin::Core::Utils::LocalTimeZone::ScopedFixedOffset;

TEST(DateTime, PartsTicksAndCalendar) {
    auto t = DateTime::FromParts(2024, 2, 29, 23, 59, 58, 1234567, DateTimeKind::Utc);
    EXPECT_EQ(t.year(), 2024);
    EXPECT_EQ(t.month(), 2);
    EXPECT_EQ(t.day(), 29);
    EXPECT_EQ(t.hour(), 23);
    EXPECT_EQ(t.minute(), 59);
    EXPECT_EQ(t.second(), 58);
    EXPECT_EQ(t.fractionTicks(), 1234567);
    // The server's tick count of the Unix epoch.
    EXPECT_EQ(DateTime::FromParts(1970, 1, 1).ticks(), 621355968000000000LL);
    EXPECT_EQ(DateTime::FromParts(9999, 12, 31, 23, 59, 59, 9999999).ticks(), DateTime::MaxTicks);
    auto next = t + std::chrono::seconds(2);
    EXPECT_EQ(next.ToIsoString(), "2024-03-01T00:00:00.1234567Z");
    EXPECT_EQ((next - t), std::chrono::seconds(2));
    EXPECT_THROW(DateTime::FromParts(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime::FromParts(2023, 1, 1, 24), std::out_of_range);
}

// Arithmetic stays inside the calendar: the server's sentinels (its largest and
// smallest times) plus or minus any span saturate instead of throwing.
TEST(DateTime, ArithmeticSaturatesAtTheCalendarsEnds) {
    const DateTime max = *DateTime::ParseIso("9999-12-31T23:59:59.9999999Z");
    ASSERT_EQ(max.ticks(), DateTime::MaxTicks);
    struct Case {
        const char* name;
        DateTime result;
        std::int64_t ticks;
    };
    const Case cases[] = {
        {"max + 1 s", max + std::chrono::seconds(1), DateTime::MaxTicks},
        {"max + two days", max + std::chrono::seconds(172800), DateTime::MaxTicks},
        {"max + max ticks", max.AddTicks(DateTime::MaxTicks), DateTime::MaxTicks},
        {"max + largest int64", max.AddTicks(INT64_MAX), DateTime::MaxTicks},
        {"min - 1 s", DateTime() - std::chrono::seconds(1), 0},
        {"min - largest int64", DateTime().AddTicks(-INT64_MAX), 0},
        {"min + smallest int64", DateTime().AddTicks(INT64_MIN), 0},
        {"max - smallest int64", max.AddTicks(INT64_MIN), 0},
        {"seconds past the end", max.AddSeconds(1e300), DateTime::MaxTicks},
        {"seconds before the start", DateTime().AddSeconds(-1e300), 0},
        {"infinite seconds", max.AddSeconds(-std::numeric_limits<double>::infinity()), 0},
        {"NaN seconds", max.AddSeconds(std::numeric_limits<double>::quiet_NaN()), DateTime::MaxTicks},
        {"max - 1 s", max - std::chrono::seconds(1), DateTime::MaxTicks - DateTime::TicksPerSecond},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result.ticks(), c.ticks);
    }
    EXPECT_EQ((max + std::chrono::hours(1)).kind(), DateTimeKind::Utc);
}

TEST(DateTime, KindConversionsUseTheLocalZone) {
    ScopedFixedOffset tehran(std::chrono::minutes(210));
    auto utc = DateTime::FromParts(2024, 3, 1, 12, 0, 0, 0, DateTimeKind::Utc);
    auto local = utc.ToLocalTime();
    EXPECT_EQ(local.kind(), DateTimeKind::Local);
    EXPECT_EQ(local.ToIsoString(), "2024-03-01T15:30:00+03:30");
    EXPECT_EQ(local.ToUniversalTime().ticks(), utc.ticks());
    // Unspecified is taken as local by ToUniversalTime and as UTC by ToLocalTime.
    EXPECT_EQ(utc.WithKind(DateTimeKind::Unspecified).ToUniversalTime().hour(), 8);
    EXPECT_EQ(utc.WithKind(DateTimeKind::Unspecified).ToLocalTime().hour(), 15);
    EXPECT_EQ(DateTime::FromSystemTime(utc.ToSystemTime()), utc);
}

TEST(DateTime, RejectsMalformedIsoText) {
    for (const char* text : {"", "2024", "2024-3-01", "2024-03-01T", "2024-03-01T12", "2024-03-01T12:30:5",
                             "2024-03-01T12:30:05.", "2024-03-01T12:30:05X", "2024-03-01T12:30:05+3", "2024-13-01",
                             "2024-03-01T12:30:05Z ", "2024-03-01T12:30:05+15:00", "0000-01-01"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(DateTime::ParseIso(text));
    }
}

TEST(DateTimeUtils, ElapsedTimeText) {
    struct Case {
        std::int64_t seconds;
        const char* expected;
    };
    constexpr std::int64_t day = 86400;
    const Case cases[] = {
        {0, "لحظاتی پیش"},
        {59, "لحظاتی پیش"},
        {60, "یک دقیقه پیش"},
        {119, "یک دقیقه پیش"},
        {120, "2 دقیقه پیش"},
        {3599, "59 دقیقه پیش"},
        {3600, "یک ساعت پیش"},
        {7199, "یک ساعت پیش"},
        {7200, "2 ساعت پیش"},
        {86399, "23 ساعت پیش"},
        {day, "دیروز"},
        {2 * day - 1, "دیروز"},
        {2 * day, "2 روز پیش"},
        {29 * day, "29 روز پیش"},
        {30 * day, "یک ماه پیش"},
        {45 * day, "یک ماه پیش"},
        {60 * day, "2 ماه پیش"},
        {359 * day, "11 ماه پیش"},
        {360 * day, "یک سال پیش"},
        {365 * day, "یک سال پیش"},
        {729 * day, "یک سال پیش"},
        {730 * day, "2 سال پیش"},
        {3650 * day, "10 سال پیش"},
        {-30, "لحظاتی پیش"},
    };
    auto start = DateTime::FromParts(2020, 1, 1, 0, 0, 0, 0, DateTimeKind::Local);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(DateTimeUtils::ToPersianElapsedTimeString(start, start + std::chrono::seconds(c.seconds)), c.expected);
    }
    // A fraction of a second below a threshold stays below it.
    EXPECT_EQ(DateTimeUtils::ToPersianElapsedTimeString(start, start + std::chrono::milliseconds(59999)), "لحظاتی پیش");
}

}  // namespace
