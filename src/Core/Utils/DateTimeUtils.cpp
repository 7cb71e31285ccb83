#include "Core/Utils/DateTimeUtils.h"

#include <cstdlib>

namespace Palquin::Core::Utils {

std::string DateTimeUtils::ToPersianElapsedTimeString(const DateTime& startTime, const DateTime& endTime) {
    constexpr std::int64_t perSecond = DateTime::TicksPerSecond;
    constexpr std::int64_t perMinute = 60 * perSecond;
    constexpr std::int64_t perHour = 60 * perMinute;
    constexpr std::int64_t perDay = 24 * perHour;
    // Thresholds use the absolute span; the numbers shown come from the signed one.
    const std::int64_t d = (endTime - startTime).count();
    const double s = std::abs(static_cast<double>(d)) / static_cast<double>(perSecond);
    const std::int64_t days = d / perDay;
    if (s < 60) return "لحظاتی پیش";
    if (s < 120) return "یک دقیقه پیش";
    if (s < 3600) return std::to_string(d / perMinute % 60) + " دقیقه پیش";
    if (s < 7200) return "یک ساعت پیش";
    if (s < 86400) return std::to_string(d / perHour % 24) + " ساعت پیش";
    if (s < 172800) return "دیروز";
    if (s < 2592000) return std::to_string(days) + " روز پیش";
    if (s < 31104000) {
        auto n = days / 30;
        return n < 2 ? "یک ماه پیش" : std::to_string(n) + " ماه پیش";
    }
    auto n = days / 365;
    return n < 2 ? "یک سال پیش" : std::to_string(n) + " سال پیش";
}

}  // namespace Palquin::Core::Utils
