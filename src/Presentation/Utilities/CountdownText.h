#pragma once

// The waiting text of a cooldown: seconds, with minutes and hours put in front
// when they are above zero ("{h} ساعت و {m} دقیقه و {s} ثانیه"), then `closing`.
// Hours are the whole span's hours, days included: a wait of a day and a half
// reads 36 hours, never 12. A negative span reads as zero seconds.
//
//   label->SetText(CountdownText(remaining, " تا ارسال گزارش بعدی"));

#include <algorithm>
#include <chrono>
#include <string>

#include <fmt/format.h>

namespace Palquin::Presentation::Utilities {

inline std::string CountdownText(std::chrono::milliseconds remaining, const std::string& closing) {
    const auto total = std::max<long long>(0, std::chrono::duration_cast<std::chrono::seconds>(remaining).count());
    const auto seconds = total % 60, minutes = total / 60 % 60, hours = total / 3600;
    std::string text = fmt::format("{0} ثانیه", seconds);
    if (minutes > 0) text = fmt::format(" {0} دقیقه و ", minutes) + text;
    if (hours > 0) text = fmt::format(" {0} ساعت و", hours) + text;
    return text + closing;
}

}  // namespace Palquin::Presentation::Utilities
