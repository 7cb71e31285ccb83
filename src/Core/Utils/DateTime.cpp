#include "Core/Utils/DateTime.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <stdexcept>

namespace Palquin::Core::Utils {

namespace {

constexpr std::int64_t kTicksPerMinute = 60 * DateTime::TicksPerSecond;

// Days since 0001-01-01 of a proleptic Gregorian date (month 1..12).
std::int64_t DaysFromCivil(int year, int month, int day) {
    return std::chrono::sys_days(std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                                 std::chrono::day{static_cast<unsigned>(day)})
               .time_since_epoch()
               .count() +
           DateTime::UnixEpochTicks / DateTime::TicksPerDay;
}

std::chrono::year_month_day Civil(std::int64_t ticks) {
    auto days = ticks / DateTime::TicksPerDay - DateTime::UnixEpochTicks / DateTime::TicksPerDay;
    return std::chrono::year_month_day(std::chrono::sys_days(std::chrono::days(days)));
}

std::optional<std::chrono::minutes>& FixedOffset() {
    static std::optional<std::chrono::minutes> offset;
    return offset;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads exactly `count` digits at `pos`.
bool ReadDigits(std::string_view s, std::size_t& pos, int count, int& out) {
    if (pos + count > s.size()) return false;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        char c = s[pos + i];
        if (!IsDigit(c)) return false;
        value = value * 10 + (c - '0');
    }
    pos += count;
    out = value;
    return true;
}

}  // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
    if (ticks < 0 || ticks > MaxTicks) throw std::out_of_range("DateTime ticks out of range");
}

std::optional<DateTime> DateTime::TryFromParts(int year, int month, int day, int hour, int minute, int second,
                                               std::int64_t fractionTicks, DateTimeKind kind) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return std::nullopt;
    std::chrono::year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                    std::chrono::day{static_cast<unsigned>(day)}};
    if (!ymd.ok()) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    if (fractionTicks < 0 || fractionTicks >= TicksPerSecond) return std::nullopt;
    std::int64_t ticks = DaysFromCivil(year, month, day) * TicksPerDay +
                         (hour * 3600LL + minute * 60LL + second) * TicksPerSecond + fractionTicks;
    return DateTime(ticks, kind);
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                             std::int64_t fractionTicks, DateTimeKind kind) {
    auto value = TryFromParts(year, month, day, hour, minute, second, fractionTicks, kind);
    if (!value) throw std::out_of_range("DateTime parts out of range");
    return *value;
}

DateTime DateTime::FromSystemTime(std::chrono::system_clock::time_point time) {
    auto ticks = std::chrono::duration_cast<Ticks>(time.time_since_epoch()).count();
    return DateTime(ticks + UnixEpochTicks, DateTimeKind::Utc);
}

int DateTime::year() const { return static_cast<int>(Civil(ticks_).year()); }
int DateTime::month() const { return static_cast<int>(static_cast<unsigned>(Civil(ticks_).month())); }
int DateTime::day() const { return static_cast<int>(static_cast<unsigned>(Civil(ticks_).day())); }

std::chrono::system_clock::time_point DateTime::ToSystemTime() const {
    auto utc = ToUniversalTime();
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(Ticks(utc.ticks_ - UnixEpochTicks)));
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    auto offset = std::chrono::duration_cast<Ticks>(LocalTimeZone::OffsetAtLocal(ticks_)).count();
    std::int64_t ticks = ticks_ - offset;
    if (ticks < 0) ticks = 0;
    if (ticks > MaxTicks) ticks = MaxTicks;
    return DateTime(ticks, DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    auto offset = std::chrono::duration_cast<Ticks>(LocalTimeZone::OffsetAtUtc(ticks_)).count();
    std::int64_t ticks = ticks_ + offset;
    if (ticks < 0) ticks = 0;
    if (ticks > MaxTicks) ticks = MaxTicks;
    return DateTime(ticks, DateTimeKind::Local);
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    // Saturates: the server's own sentinels (its largest and smallest times) plus a
    // threshold stay at the range's ends instead of failing.
    if (ticks > 0 && ticks_ > MaxTicks - ticks) return DateTime(MaxTicks, kind_);
    if (ticks < 0 && ticks <= -ticks_) return DateTime(0, kind_);
    return DateTime(ticks_ + ticks, kind_);
}

DateTime DateTime::AddSeconds(double seconds) const {
    if (std::isnan(seconds)) return *this;
    const double ticks = std::round(seconds * static_cast<double>(TicksPerSecond));
    if (ticks >= static_cast<double>(MaxTicks)) return AddTicks(MaxTicks);
    if (ticks <= -static_cast<double>(MaxTicks)) return AddTicks(-MaxTicks);
    return AddTicks(static_cast<std::int64_t>(ticks));
}

std::string DateTime::ToIsoString() const {
    char text[IsoTextCapacity];
    return std::string(text, WriteIsoText(text));
}

std::size_t DateTime::WriteIsoText(char* out) const {
    char* next = out;
    // `width` digits of a value that has at most that many.
    auto digits = [&next](int value, int width) {
        for (int i = width - 1; i >= 0; --i) {
            next[i] = static_cast<char>('0' + value % 10);
            value /= 10;
        }
        next += width;
    };
    const auto ymd = Civil(ticks_);
    digits(static_cast<int>(ymd.year()), 4);
    *next++ = '-';
    digits(static_cast<int>(static_cast<unsigned>(ymd.month())), 2);
    *next++ = '-';
    digits(static_cast<int>(static_cast<unsigned>(ymd.day())), 2);
    *next++ = 'T';
    digits(hour(), 2);
    *next++ = ':';
    digits(minute(), 2);
    *next++ = ':';
    digits(second(), 2);
    if (auto fraction = fractionTicks(); fraction != 0) {
        int width = 7;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --width;
        }
        *next++ = '.';
        digits(static_cast<int>(fraction), width);
    }
    switch (kind_) {
        case DateTimeKind::Unspecified:
            break;
        case DateTimeKind::Utc:
            *next++ = 'Z';
            break;
        case DateTimeKind::Local: {
            auto minutes = std::chrono::duration_cast<std::chrono::minutes>(LocalTimeZone::OffsetAtLocal(ticks_)).count();
            *next++ = minutes < 0 ? '-' : '+';
            if (minutes < 0) minutes = -minutes;
            digits(static_cast<int>(minutes / 60), 2);
            *next++ = ':';
            digits(static_cast<int>(minutes % 60), 2);
            break;
        }
    }
    return static_cast<std::size_t>(next - out);
}

std::optional<DateTime> DateTime::ParseIso(std::string_view s) {
    std::size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::int64_t fraction = 0;
    if (!ReadDigits(s, pos, 4, year) || pos >= s.size() || s[pos++] != '-' || !ReadDigits(s, pos, 2, month) ||
        pos >= s.size() || s[pos++] != '-' || !ReadDigits(s, pos, 2, day))
        return std::nullopt;
    if (pos < s.size() && (s[pos] == 'T' || s[pos] == 't' || s[pos] == ' ')) {
        ++pos;
        if (!ReadDigits(s, pos, 2, hour) || pos >= s.size() || s[pos++] != ':' || !ReadDigits(s, pos, 2, minute))
            return std::nullopt;
        if (pos < s.size() && s[pos] == ':') {
            ++pos;
            if (!ReadDigits(s, pos, 2, second)) return std::nullopt;
            if (pos < s.size() && (s[pos] == '.' || s[pos] == ',')) {
                ++pos;
                std::size_t start = pos;
                std::int64_t scale = TicksPerSecond;
                bool roundUp = false;
                while (pos < s.size() && IsDigit(s[pos])) {
                    int digit = s[pos] - '0';
                    if (scale > 1) {
                        scale /= 10;
                        fraction += digit * scale;
                    } else if (pos == start + 7) {
                        roundUp = digit >= 5;  // an eighth digit rounds; later ones carry no weight
                    }
                    ++pos;
                }
                if (pos == start) return std::nullopt;
                if (roundUp) ++fraction;
            }
        }
    }
    DateTimeKind kind = DateTimeKind::Unspecified;
    std::int64_t offsetTicks = 0;
    if (pos < s.size()) {
        char mark = s[pos];
        if (mark == 'Z' || mark == 'z') {
            kind = DateTimeKind::Utc;
            ++pos;
        } else if (mark == '+' || mark == '-') {
            ++pos;
            int oh = 0, om = 0;
            if (!ReadDigits(s, pos, 2, oh)) return std::nullopt;
            if (pos < s.size() && s[pos] == ':') ++pos;
            if (pos < s.size() && !ReadDigits(s, pos, 2, om)) return std::nullopt;
            if (oh > 14 || om > 59) return std::nullopt;
            offsetTicks = (oh * 60LL + om) * kTicksPerMinute * (mark == '-' ? -1 : 1);
            kind = DateTimeKind::Local;
        } else {
            return std::nullopt;
        }
    }
    if (pos != s.size()) return std::nullopt;
    bool carry = fraction == TicksPerSecond;
    if (carry) fraction = 0;
    auto value = TryFromParts(year, month, day, hour, minute, second, fraction, DateTimeKind::Unspecified);
    if (!value) return std::nullopt;
    std::int64_t ticks = value->ticks() + (carry ? TicksPerSecond : 0);
    if (kind == DateTimeKind::Utc) {
        if (ticks > MaxTicks) return std::nullopt;
        return DateTime(ticks, DateTimeKind::Utc);
    }
    if (kind == DateTimeKind::Local) {
        std::int64_t utc = ticks - offsetTicks;
        if (utc < 0 || utc > MaxTicks) return std::nullopt;
        // The device's zone may push it past either end as well: refused, not clamped.
        const std::int64_t local =
            utc + std::chrono::duration_cast<Ticks>(LocalTimeZone::OffsetAtUtc(utc)).count();
        if (local < 0 || local > MaxTicks) return std::nullopt;
        return DateTime(local, DateTimeKind::Local);
    }
    if (ticks > MaxTicks) return std::nullopt;
    return DateTime(ticks, DateTimeKind::Unspecified);
}

namespace LocalTimeZone {

std::chrono::seconds OffsetAtUtc(std::int64_t utcTicks) {
    if (auto fixed = FixedOffset()) return *fixed;
    std::time_t seconds = static_cast<std::time_t>((utcTicks - DateTime::UnixEpochTicks) / DateTime::TicksPerSecond);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return std::chrono::seconds(0);
    return std::chrono::seconds(local.tm_gmtoff);
}

std::chrono::seconds OffsetAtLocal(std::int64_t localTicks) {
    if (auto fixed = FixedOffset()) return *fixed;
    // The offset in force at the UTC instant this local time most likely names.
    auto guess = OffsetAtUtc(localTicks);
    return OffsetAtUtc(localTicks - std::chrono::duration_cast<DateTime::Ticks>(guess).count());
}

ScopedFixedOffset::ScopedFixedOffset(std::chrono::minutes offset) : previous_(FixedOffset()) {
    FixedOffset() = offset;
}

ScopedFixedOffset::~ScopedFixedOffset() { FixedOffset() = previous_; }

}  // namespace LocalTimeZone

}  // namespace Palquin::Core::Utils
