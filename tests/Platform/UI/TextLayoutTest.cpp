#include "Platform/UI/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TL = Palquin::Platform::UI::TextLayout;

namespace {
std::vector<std::string> Lines(std::string_view text, float width, TL::Style style = {}) {
    std::vector<std::string> out;
    for (const auto& line : TL::BreakLines(text, width, style)) out.push_back(TL::EncodeUtf8(line));
    return out;
}
}  // namespace

TEST(TextLayout, CountsCodePointsAndUtf16Units) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t codePoints;
        std::size_t utf16;
    };
    const Case cases[] = {
        {"empty", "", 0, 0},
        {"ascii", "abc", 3, 3},
        {"persian", "سلام", 4, 4},
        {"emoji is a surrogate pair", "a\xF0\x9F\x98\x80", 2, 3},
        {"lone continuation byte", "a\x80" "b", 3, 3},
        {"truncated sequence", "\xD8", 1, 1},
        {"overlong slash", "\xC0\xAF", 2, 2},
        {"encoded surrogate", "\xED\xA0\x80", 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TL::CodePointCount(c.text), c.codePoints);
        EXPECT_EQ(TL::Utf16Length(c.text), c.utf16);
    }
}

TEST(TextLayout, DecodeReplacesEachBadByteAndRoundTripsGoodText) {
    EXPECT_EQ(TL::DecodeUtf8("a\xFF" "b"), (std::u32string{U'a', 0xFFFD, U'b'}));
    std::string good = "سلام 123 \xF0\x9F\x98\x80 ok";
    EXPECT_EQ(TL::EncodeUtf8(TL::DecodeUtf8(good)), good);
}

TEST(TextLayout, TruncateNeverSplitsASequence) {
    EXPECT_EQ(TL::TruncateCodePoints("سلام", 2), "سل");
    EXPECT_EQ(TL::TruncateCodePoints("a\xF0\x9F\x98\x80z", 2), "a\xF0\x9F\x98\x80");
    EXPECT_EQ(TL::TruncateCodePoints("abc", 10), "abc");
    EXPECT_EQ(TL::TruncateCodePoints("abc", 0), "");
}

TEST(TextLayout, StripsOnlyKnownMarkup) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"<b>bold</b>", "bold"},
        {"<color=#FF00FFFF>x</color>", "x"},
        {"<COLOR=red>x</Color>", "x"},
        {"a<br>b", "a\nb"},
        {"1 < 2 > 0", "1 < 2 > 0"},
        {"<unknown>tag</unknown>", "<unknown>tag</unknown>"},
        {"<noparse><b>raw</b></noparse>!", "<b>raw</b>!"},
        {"open <b", "open <b"},
        {"<sprite=3>", "\xEF\xBF\xBC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(TL::StripRichText(c.in), c.out);
    }
}

TEST(TextLayout, BreaksAtLineFeedsAndWrapsAtSpaces) {
    TL::Style style;
    style.fontSize = 10;  // 5 per glyph
    struct Case {
        const char* name;
        std::string text;
        float width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"fits", "hello", 100, {"hello"}},
        {"crlf, cr and lf", "a\r\nb\rc\nd", 100, {"a", "b", "c", "d"}},
        {"trailing line feed makes an empty line", "a\n", 100, {"a", ""}},
        {"wraps at the last space that fits", "aaa bbb ccc", 40, {"aaa bbb", "ccc"}},
        {"space exactly at the edge", "aaaa bbbb", 20, {"aaaa", "bbbb"}},
        {"long word is cut", "abcdefghij", 20, {"abcd", "efgh", "ij"}},
        {"spaces at a break vanish", "ab    cd", 10, {"ab", "cd"}},
        {"persian wraps by code points", "سلام دنیا", 25, {"سلام", "دنیا"}},
        {"no width means no wrapping", "aaa bbb ccc", 0, {"aaa bbb ccc"}},
        {"narrower than one glyph still progresses", "abc", 1, {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Lines(c.text, c.width, style), c.lines);
    }
}

TEST(TextLayout, ZeroWidthMarksTakeNoRoom) {
    TL::Style style;
    style.fontSize = 10;
    // Three letters with a ZWNJ and a fatha fit in three glyphs.
    std::string text = "می\xE2\x80\x8Cخَ";
    EXPECT_EQ(Lines(text, 15, style).size(), 1u);
    EXPECT_FLOAT_EQ(TL::PreferredWidth(text, style), 15.0f);
}

TEST(TextLayout, PreferredHeightGrowsWithWrappedLines) {
    TL::Style style;
    style.fontSize = 20;  // 10 per glyph, lines 24 high
    std::string text = "one two three four five six";
    float wide = TL::PreferredHeight(text, 1000, style);
    float narrow = TL::PreferredHeight(text, 100, style);
    float narrower = TL::PreferredHeight(text, 50, style);
    EXPECT_FLOAT_EQ(wide, 24.0f);
    EXPECT_FLOAT_EQ(narrow, 72.0f);  // "one two", "three four", "five six"
    EXPECT_GT(narrower, narrow);
    EXPECT_FLOAT_EQ(TL::PreferredHeight("", 100, style), 0.0f);
    style.lineSpacing = 0.5f;
    EXPECT_FLOAT_EQ(TL::PreferredHeight(text, 100, style), 72.0f + 2 * 10.0f);
}

TEST(TextLayout, RichTextFlagDecidesWhetherTagsCount) {
    TL::Style plain;
    plain.fontSize = 10;
    TL::Style rich = plain;
    rich.richText = true;
    std::string text = "<b>ab</b>";
    EXPECT_FLOAT_EQ(TL::PreferredWidth(text, rich), 10.0f);
    EXPECT_FLOAT_EQ(TL::PreferredWidth(text, plain), 45.0f);
}
