// The repair of broken UTF-8 every text read goes through, against a plain byte-by-byte
// statement of its rule: each valid sequence (RFC 3629) kept, each byte that starts
// none replaced by U+FFFD. Texts are random mixes of valid sequences of every length
// and range edge and of broken pieces, at every offset against the eight-byte steps.

#include "Core/Json/JsonCodec.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::size_t ValidLength(std::string_view text, std::size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t n = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) return 1;
    if (c >= 0xC0 && c < 0xE0) n = 2, cp = c & 0x1F;
    else if (c >= 0xE0 && c < 0xF0) n = 3, cp = c & 0x0F;
    else if (c >= 0xF0 && c < 0xF8) n = 4, cp = c & 0x07;
    else return 0;
    if (text.size() - i < n) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

std::string Repaired(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t n = ValidLength(text, i)) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            out.append("\xEF\xBF\xBD");
            ++i;
        }
    }
    return out;
}

TEST(JsonUtf8, RepairsAsTheRuleSaysAtEveryPlace) {
    const std::vector<std::string> pieces = {
        "a", " ", "\x7f", "\xc2\x80", "\xd8\xa8", "\xdf\xbf", "\xe1\x80\x80", "\xe2\x80\x8c", "\xec\xbf\xbf",
        "\xee\x80\x80", "\xef\xbf\xbf", "\xe0\xa0\x80", "\xed\x9f\xbf", "\xf0\x90\x80\x80", "\xf4\x8f\xbf\xbf",
        // broken
        "\x80", "\xbf", "\xc0\x80", "\xc1\xbf", "\xc3", "\xe2\x80", "\xe0\x9f\xbf", "\xed\xa0\x80", "\xe1\xc0\x80",
        "\xe1\x80\xc0", "\xf0\x8f\xbf\xbf", "\xf4\x90\x80\x80", "\xf5\x80\x80\x80", "\xf8", "\xff",
    };
    std::mt19937 random(5);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const int count = static_cast<int>(random() % 14);
        for (int i = 0; i < count; ++i) {
            // Mostly letters and joiners, as texts are; a strange piece now and then.
            const std::size_t pick = random() % 4 ? random() % 15 : random() % pieces.size();
            text += pieces[pick];
        }
        std::string out = "stale";
        Palquin::Core::Json::Detail::AssignValidUtf8(out, text);
        ASSERT_EQ(out, Repaired(text)) << testing::PrintToString(text);
    }
}

}  // namespace
