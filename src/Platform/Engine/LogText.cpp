#include "Platform/Engine/LogText.h"

namespace Palquin::Platform::Engine {

namespace {

// The byte length of the UTF-8 sequence led by `lead` (1 for a stray byte).
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

std::string Escape(std::string_view text, std::size_t maxCharacters, bool keepLines) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() < maxCharacters * 2 ? text.size() : maxCharacters * 2);
    std::size_t characters = 0, i = 0;
    for (; i < text.size() && characters < maxCharacters; ++characters) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            ++i;
            if ((c == '\n' || c == '\t') && keepLines) out += static_cast<char>(c);
            else if (c == '\n') out += "\\n";
            else if (c == '\r') out += "\\r";
            else if (c == '\t') out += "\\t";
            else (out += "\\x") += hex[c >> 4], out += hex[c & 0x0F];
            continue;
        }
        std::size_t length = SequenceLength(c);
        if (i + length > text.size()) length = 1;
        // C1 controls (U+0080..U+009F) are terminal sequences too.
        if (length == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            const auto code = static_cast<unsigned char>(text[i + 1]);
            ((out += "\\u00") += hex[code >> 4]) += hex[code & 0x0F];
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
    if (i < text.size()) {
        std::size_t rest = 0;
        for (std::size_t k = i; k < text.size(); k += SequenceLength(static_cast<unsigned char>(text[k]))) ++rest;
        out += "…[+" + std::to_string(rest) + "]";
    }
    return out;
}

}  // namespace

std::string LogText(std::string_view text, std::size_t maxCharacters) { return Escape(text, maxCharacters, false); }

std::string LogTextKeepingLines(std::string_view text, std::size_t maxCharacters) {
    return Escape(text, maxCharacters, true);
}

}  // namespace Palquin::Platform::Engine
