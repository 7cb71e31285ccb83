/*
 * Turns ASCII digits into two-byte Persian ones and copies other bytes untouched, so UTF-8 letters
 * already in the text survive.
 */
#include "Presentation/Texts/Digits.h"

namespace Palquin::Presentation::Texts {

std::string PersianDigits(std::string_view text) {
    std::string out;
    // Worst case is all digits, each doubling in size.
    out.reserve(text.size() * 2);
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            // U+06F0 + d in UTF-8: 0xDB, 0xB0 + d.
            out += static_cast<char>(0xDB);
            out += static_cast<char>(0xB0 + (c - '0'));
        } else {
            out += c;
        }
    }
    return out;
}

std::string PersianNumber(std::int64_t value) { return PersianDigits(std::to_string(value)); }

}  // namespace Palquin::Presentation::Texts
