#pragma once

// ASCII digits typed into a field shown as Persian digits (U+06F0..U+06F9).

#include <string>
#include <string_view>

namespace Palquin::Core::Legacy::Persian {

struct PersianNumber {
    // Every 0-9 becomes its Persian digit; everything else, and the length in
    // characters, is unchanged.
    static std::string PersianizeNumbers(std::string_view value);
};

}  // namespace Palquin::Core::Legacy::Persian
