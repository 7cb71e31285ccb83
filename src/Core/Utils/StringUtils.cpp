#include "Core/Utils/StringUtils.h"

#include <unicode/uchar.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>
#include <unicode/utf16.h>

#include <charconv>
#include <cstdint>
#include <stdexcept>

namespace Palquin::Core::Utils {

namespace {

icu::UnicodeString FromUtf8(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string ToUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace

std::optional<std::string> StringUtils::StripSurrogatePairs(const std::optional<std::string>& value) {
    if (!value || value->empty()) return std::nullopt;
    auto text = FromUtf8(*value);
    icu::UnicodeString kept;
    for (int32_t i = 0; i < text.length(); ++i) {
        char16_t unit = text.charAt(i);
        if (!U16_IS_SURROGATE(unit)) kept.append(unit);
    }
    return ToUtf8(kept);
}

std::string StringUtils::ToLower(std::string_view value) {
    auto text = FromUtf8(value);
    text.toLower(icu::Locale::getRoot());
    return ToUtf8(text);
}

std::string StringUtils::Shrink(std::string_view value, int leftCut, std::string_view skip, int rightCut) {
    if (rightCut == -1) rightCut = leftCut;
    if (leftCut < 0 || rightCut < 0) throw std::invalid_argument("Shrink cuts must not be negative");
    auto text = FromUtf8(value);
    if (static_cast<std::int64_t>(leftCut) + rightCut >= text.length()) return std::string(value);
    icu::UnicodeString out = text.tempSubString(0, leftCut);
    out.append(FromUtf8(skip));
    out.append(text.tempSubString(text.length() - rightCut));
    return ToUtf8(out);
}

int StringUtils::Utf16Length(std::string_view value) { return FromUtf8(value).length(); }

std::vector<int> StringUtils::ReadDashedIds(std::string_view text) {
    std::vector<int> ids;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('-', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view piece = text.substr(start, end - start);
        int value = 0;
        auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        if (!piece.empty() && ec == std::errc() && ptr == piece.data() + piece.size()) ids.push_back(value);
        start = end + 1;
    }
    return ids;
}

std::string StringUtils::Trim(std::string_view value) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(value.data());
    const auto length = static_cast<std::int32_t>(value.size());
    std::int32_t begin = 0;
    while (begin < length) {
        std::int32_t next = begin;
        UChar32 c = 0;
        U8_NEXT(bytes, next, length, c);
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        begin = next;
    }
    std::int32_t end = length;
    while (end > begin) {
        std::int32_t previous = end;
        UChar32 c = 0;
        U8_PREV(bytes, 0, previous, c);
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        end = previous;
    }
    return std::string(value.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin)));
}

}  // namespace Palquin::Core::Utils
