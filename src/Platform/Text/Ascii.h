#pragma once

// Locale-independent ASCII helpers for protocol names: header names, URL schemes,
// JSON member names, template names. Bytes outside A-Z compare as they are, so
// UTF-8 text is matched exactly apart from its ASCII letters.

#include <string_view>

namespace Palquin::Platform::Text {

constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

constexpr bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

}  // namespace Palquin::Platform::Text
