#pragma once

// A calendar date and time of day as the server and the device store it: a count of
// 100-nanosecond ticks since 0001-01-01T00:00:00 plus a kind (unspecified, UTC or
// device-local). The kind travels in JSON as the zone mark ("", "Z", "+03:30").
//
//   DateTime t = DateTime::FromParts(2024, 3, 1, 12, 30, 5, 0, DateTimeKind::Utc);
//   t.ToIsoString();                    // "2024-03-01T12:30:05Z"
//   DateTime later = t + std::chrono::minutes(10);
//
// Comparisons look at ticks only, as the server's own type does; convert with
// ToUniversalTime()/ToLocalTime() first when kinds differ. The zero value
// (0001-01-01T00:00:00, unspecified) is what a fresh model holds.
// Any thread; the local zone is read from the process (TZ) unless a test fixes it.

#include <chrono>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Palquin::Core::Utils {

enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
public:
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerDay = 86'400 * TicksPerSecond;
    static constexpr std::int64_t MaxTicks = 3'652'059 * TicksPerDay - 1;  // 9999-12-31T23:59:59.9999999
    static constexpr std::int64_t UnixEpochTicks = 719'162 * TicksPerDay;  // 1970-01-01

    constexpr DateTime() = default;
    // Throws std::out_of_range outside 0001-01-01 .. 9999-12-31.
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);

    // Throws std::out_of_range for an impossible date or time.
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              std::int64_t fractionTicks = 0, DateTimeKind kind = DateTimeKind::Unspecified);
    static std::optional<DateTime> TryFromParts(int year, int month, int day, int hour, int minute, int second,
                                                std::int64_t fractionTicks, DateTimeKind kind);
    // A point of the system clock as a UTC time.
    static DateTime FromSystemTime(std::chrono::system_clock::time_point time);

    std::int64_t ticks() const { return ticks_; }
    DateTimeKind kind() const { return kind_; }

    int year() const;
    int month() const;
    int day() const;
    int hour() const { return static_cast<int>(ticks_ / (3600 * TicksPerSecond) % 24); }
    int minute() const { return static_cast<int>(ticks_ / (60 * TicksPerSecond) % 60); }
    int second() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
    // Ticks past the whole second (0 .. 9,999,999).
    std::int64_t fractionTicks() const { return ticks_ % TicksPerSecond; }
    // Midnight of the same day, same kind.
    DateTime date() const { return DateTime(ticks_ - ticks_ % TicksPerDay, kind_); }

    // A UTC time is returned as is; local and unspecified times are taken as local.
    DateTime ToUniversalTime() const;
    // A local time is returned as is; UTC and unspecified times are taken as UTC.
    DateTime ToLocalTime() const;
    DateTime WithKind(DateTimeKind kind) const { return DateTime(ticks_, kind); }
    std::chrono::system_clock::time_point ToSystemTime() const;

    // Saturates at 0001-01-01 and 9999-12-31T23:59:59.9999999 (a NaN adds nothing).
    DateTime AddTicks(std::int64_t ticks) const;
    DateTime AddSeconds(double seconds) const;
    template <class Rep, class Period>
    DateTime operator+(std::chrono::duration<Rep, Period> d) const {
        return AddTicks(std::chrono::duration_cast<Ticks>(d).count());
    }
    template <class Rep, class Period>
    DateTime operator-(std::chrono::duration<Rep, Period> d) const {
        return AddTicks(-std::chrono::duration_cast<Ticks>(d).count());
    }
    Ticks operator-(const DateTime& other) const { return Ticks(ticks_ - other.ticks_); }

    bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
    std::strong_ordering operator<=>(const DateTime& other) const { return ticks_ <=> other.ticks_; }

    // ISO 8601: 2024-03-01T12:30:05, a fraction of up to seven digits without
    // trailing zeros only when there is one, then "" / "Z" / the local offset.
    std::string ToIsoString() const;
    // The same text written into `out` (at least IsoTextCapacity characters), without
    // a string of its own; returns how many characters it wrote.
    static constexpr std::size_t IsoTextCapacity = 40;
    std::size_t WriteIsoText(char* out) const;
    // Reads the forms above (also a date alone, minutes without seconds, a space for
    // the T, any zone offset). "Z" gives a UTC time; an offset is converted to the
    // device's local time and marked local; no mark gives an unspecified time.
    static std::optional<DateTime> ParseIso(std::string_view text);

private:
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

// The device's time zone. Offsets come from the C library (TZ) unless a test fixes
// one with ScopedFixedOffset.
namespace LocalTimeZone {
std::chrono::seconds OffsetAtUtc(std::int64_t utcTicks);
std::chrono::seconds OffsetAtLocal(std::int64_t localTicks);

// Fixes the local offset for the lifetime of the object (tests only; not thread-safe).
class ScopedFixedOffset {
public:
    explicit ScopedFixedOffset(std::chrono::minutes offset);
    ~ScopedFixedOffset();
    ScopedFixedOffset(const ScopedFixedOffset&) = delete;
    ScopedFixedOffset& operator=(const ScopedFixedOffset&) = delete;

private:
    std::optional<std::chrono::minutes> previous_;
};
}  // namespace LocalTimeZone

}  // namespace Palquin::Core::Utils
