#include "Services/PlatformVersion.h"

#include <charconv>
#include <string>
#include <tuple>

namespace Palquin::Services {

namespace {

enum class ParseError { None, NoVersion, BadNumber };

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Somewhere in the text: digits '.' digits '.' digits.
bool HoldsVersion(std::string_view text) {
    for (std::size_t start = 0; start < text.size(); ++start) {
        std::size_t i = start;
        int groups = 0;
        while (groups < 3) {
            std::size_t digits = i;
            while (i < text.size() && IsDigit(text[i])) ++i;
            if (i == digits) break;
            if (++groups == 3) return true;
            if (i >= text.size() || text[i] != '.') break;
            ++i;
        }
    }
    return false;
}

bool ParsePiece(std::string_view piece, int& value) {
    if (piece.empty()) return false;
    for (char c : piece)
        if (!IsDigit(c)) return false;  // no sign, blank or suffix ("3-beta")
    auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    return error == std::errc() && end == piece.data() + piece.size();
}

ParseError Parse(std::string_view text, int (&numbers)[3], std::string_view& badPiece) {
    if (!HoldsVersion(text)) return ParseError::NoVersion;
    std::size_t from = 0;
    for (int n = 0; n < 3; ++n) {
        std::size_t dot = text.find('.', from);
        std::string_view piece = text.substr(from, dot == std::string_view::npos ? std::string_view::npos : dot - from);
        if (!ParsePiece(piece, numbers[n])) {
            badPiece = piece;
            return ParseError::BadNumber;
        }
        if (dot == std::string_view::npos) {
            // The pattern holds two dots, so a third piece always exists; kept
            // as a guard should the pattern check change.
            if (n < 2) return ParseError::BadNumber;
            break;
        }
        from = dot + 1;
    }
    return ParseError::None;
}

}  // namespace

PlatformVersion PlatformVersion::FromString(std::string_view version) {
    int numbers[3] = {0, 0, 0};
    std::string_view bad;
    switch (Parse(version, numbers, bad)) {
        case ParseError::NoVersion: throw std::invalid_argument("version");
        case ParseError::BadNumber:
            throw std::invalid_argument("version: '" + std::string(bad) + "' is not a whole number");
        case ParseError::None: break;
    }
    return PlatformVersion(numbers[0], numbers[1], numbers[2]);
}

std::optional<PlatformVersion> PlatformVersion::TryParse(std::string_view version) noexcept {
    int numbers[3] = {0, 0, 0};
    std::string_view bad;
    if (Parse(version, numbers, bad) != ParseError::None) return std::nullopt;
    return PlatformVersion(numbers[0], numbers[1], numbers[2]);
}

bool PlatformVersion::IsUpToDate(const PlatformVersion& current, const PlatformVersion& required) {
    return std::tie(current.Major, current.Minor, current.Patch) >=
           std::tie(required.Major, required.Minor, required.Patch);
}

VersionCheck PlatformVersion::IsUpToDate(std::string_view current, std::string_view required) noexcept {
    auto a = TryParse(current);
    auto b = TryParse(required);
    if (!a || !b) return VersionCheck::Unreadable;
    return IsUpToDate(*a, *b) ? VersionCheck::UpToDate : VersionCheck::Outdated;
}

}  // namespace Palquin::Services
