#pragma once

// The one rule for digits on the app's Persian screens: where a screen's text
// has no format of its own, its numbers are written in Persian digits
// (U+06F0..U+06F9), which a right-to-left line keeps in reading order.
//
//   PersianDigits("3")          // "۳"
//   PersianNumber(12)           // "۱۲"
//
// Pure functions, any thread.

#include <cstdint>
#include <string>
#include <string_view>

namespace Palquin::Presentation::Texts {

// The text with each ASCII digit replaced by its Persian digit.
std::string PersianDigits(std::string_view text);
std::string PersianNumber(std::int64_t value);

}  // namespace Palquin::Presentation::Texts
