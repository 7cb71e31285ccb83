#pragma once

// Locale-independent ASCII helpers for protocol names: header names, URL schemes,
// JSON member names, template names. Bytes outside A-Z compare as they are, so
// UTF-8 text is matched exactly apart from its ASCII letters.

#include <cstring>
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

// True when the text holds CR, LF or NUL: the characters that end or cut a protocol
// line. Three memchr passes, which beat one pass comparing each byte for the long
// texts this meets (bearer tokens run to hundreds of characters).
inline bool HasLineBreakOrNul(std::string_view text) {
    const char* p = text.data();
    const std::size_t n = text.size();
    return n != 0 && (std::memchr(p, '\r', n) || std::memchr(p, '\n', n) || std::memchr(p, '\0', n));
}

// The text without the spaces, tabs and line ends around it (a protocol line's value).
constexpr std::string_view TrimAsciiSpace(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace Palquin::Platform::Text
