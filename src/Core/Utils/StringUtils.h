#pragma once

// Text clean-up for what the user types. Lengths and cuts count UTF-16 code units,
// the unit the server and the text widgets measure in.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Palquin::Core::Utils {

struct StringUtils {
    // Removes every character outside the basic multilingual plane (emoji among them).
    // No text or empty text gives no text.
    static std::optional<std::string> StripSurrogatePairs(const std::optional<std::string>& value);

    // The first leftCut units, `skip`, then the last rightCut units (rightCut -1 means
    // leftCut); the value itself when the cuts cover it. Throws std::invalid_argument
    // for a negative cut.
    static std::string Shrink(std::string_view value, int leftCut, std::string_view skip, int rightCut = -1);

    // Without the white space (every Unicode White_Space character) at either end.
    static std::string Trim(std::string_view value);
    // Lower case by the Unicode rules, independent of the locale.
    static std::string ToLower(std::string_view value);

    // UTF-16 length of UTF-8 text.
    static int Utf16Length(std::string_view value);

    // The 32-bit decimal integers of a text joined by "-" ("1003-2010"), in order;
    // pieces that are not one (empty, signs of words, out of range) are left out.
    static std::vector<int> ReadDashedIds(std::string_view text);
};

}  // namespace Palquin::Core::Utils
