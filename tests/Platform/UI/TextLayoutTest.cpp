#include "Platform/UI/TextLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace TL = Palquin::Platform::UI::TextLayout;
using Palquin::Platform::UI::Color;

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
        // Stray '<' before one '>' (each finds the same one), a mixed-case end of
        // <noparse>, a body too long to name a tag.
        {"<<<b>x</b>", "<<x"},
        {"a <<i>b</i> > c", "a <b > c"},
        {"<NoParse><i>x</i></NOPARSE><b>y</b>", "<i>x</i>y"},
        {"<noparse>a</noparse><noparse>b", "ab"},
        {"<" + std::string(40, 'b') + ">x", "<" + std::string(40, 'b') + ">x"},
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

namespace {

// "text" then one "begin:description" per run: the colour as #RRGGBBAA or
// "own", then b, i and the size when they are set.
std::vector<std::string> DescribeRuns(const TL::RichText& rich) {
    std::vector<std::string> out{TL::EncodeUtf8(rich.text)};
    for (const auto& run : rich.runs) {
        std::string d = std::to_string(run.begin) + ":";
        if (run.style.color) {
            char hex[10];
            auto byte = [](float v) { return static_cast<unsigned>(std::lround(v * 255)); };
            std::snprintf(hex, sizeof hex, "#%02X%02X%02X%02X", byte(run.style.color->r), byte(run.style.color->g),
                          byte(run.style.color->b), byte(run.style.color->a));
            d += hex;
        } else {
            d += "own";
        }
        if (run.style.bold) d += " b";
        if (run.style.italic) d += " i";
        d += " " + std::to_string(static_cast<int>(std::lround(run.style.fontSize)));
        out.push_back(d);
    }
    return out;
}

}  // namespace

TEST(RichText, RunsFollowTheMarkupAsItNests) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> expected;  // the shown text, then the runs
    };
    const Case cases[] = {
        {"plain text is one run", "salam", {"salam", "0:own 20"}},
        {"a named colour and back", "a <color=green>12</color> b", {"a 12 b", "0:own 20", "2:#00FF00FF 20", "4:own 20"}},
        {"the count of players as a screen writes it", "افراد آنلاین: <color=green> 7 </color>",
         {"افراد آنلاین:  7 ", "0:own 20", "14:#00FF00FF 20"}},
        {"eight hex digits with alpha", "<color=#FF000080>x</color>", {"x", "0:#FF000080 20"}},
        {"six and three hex digits", "<color=#102030>a</color><color=#F0A>b", {"ab", "0:#102030FF 20", "1:#FF00AAFF 20"}},
        {"a quoted name in any case", "<color=\"YELLOW\">x", {"x", "0:#FFEB04FF 20"}},
        {"nested colours restore the outer one", "<color=red>a<color=blue>b</color>c</color>d",
         {"abcd", "0:#FF0000FF 20", "1:#0000FFFF 20", "2:#FF0000FF 20", "3:own 20"}},
        {"bold and italic", "<b>a<i>b</b>c</i>", {"abc", "0:own b 20", "1:own b i 20", "2:own i 20"}},
        {"sizes absolute, relative, in percent and em", "<size=30>a</size><size=+5>b</size><size=50%>c</size><size=2em>d",
         {"abcd", "0:own 30", "1:own 25", "2:own 10", "3:own 40"}},
        {"a relative size follows the size around it", "<size=30><size=-4>a</size>b</size>", {"ab", "0:own 26", "1:own 30"}},
        {"a colour that does not read keeps the one around it and still pairs",
         "<color=red>a<color=nope>b</color>c</color>", {"abc", "0:#FF0000FF 20"}},
        {"a size that does not read changes nothing", "<size=big>a</size>", {"a", "0:own 20"}},
        {"a closing tag with nothing open changes nothing", "</color></b>a", {"a", "0:own 20"}},
        {"tags with nothing between them leave no run", "a<b></b><color=red></color>b", {"ab", "0:own 20"}},
        {"a line break, a sprite and noparse keep their places", "<b>a<br><sprite=1><noparse><i></noparse></b>z",
         {"a\n\xEF\xBF\xBC<i>z", "0:own b 20", "6:own 20"}},
        {"an empty text has no run", "<b></b>", {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rich = TL::ParseRichText(c.text, 20);
        EXPECT_EQ(DescribeRuns(rich), c.expected);
        EXPECT_EQ(TL::EncodeUtf8(rich.text), TL::StripRichText(c.text)) << "the shown text is what stripping shows";
    }
}

TEST(RichText, BrokenBytesAroundTagsDecodeAsTheStrippedText) {
    // A sequence cut by a tag decodes whole once the tag is gone; runs still land on code points.
    const std::string text = "a\xD8<b>\xB3" "b</b>\xFF";
    auto rich = TL::ParseRichText(text, 10);
    EXPECT_EQ(rich.text, TL::DecodeUtf8(TL::StripRichText(text)));
    for (const auto& run : rich.runs) EXPECT_LT(run.begin, rich.text.size());
    EXPECT_EQ(rich.runs.front().begin, 0u);
}

TEST(RichText, ColoursReadAsMarkupWritesThem) {
    struct Case {
        const char* value;
        std::optional<Color> expected;
    };
    const Case cases[] = {
        {"red", Color::red()},
        {"Green", Color::green()},
        {"\"white\"", Color::white()},
        {"#000", Color::black()},
        {"#00ff0080", Color{0, 1, 0, 128 / 255.0f}},
        {"#FFF8", Color{1, 1, 1, 0x88 / 255.0f}},
        {"#12345", std::nullopt},
        {"#GG0000", std::nullopt},
        {"", std::nullopt},
        {"teal", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        auto got = TL::ParseColor(c.value);
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (!got) continue;
        EXPECT_NEAR(got->r, c.expected->r, 1e-3f);
        EXPECT_NEAR(got->g, c.expected->g, 1e-3f);
        EXPECT_NEAR(got->b, c.expected->b, 1e-3f);
        EXPECT_NEAR(got->a, c.expected->a, 1e-3f);
    }
}

TEST(RichText, StretchesInAnotherSizeAreMeasuredInIt) {
    TL::Style rich;
    rich.fontSize = 10;  // 5 per glyph
    rich.richText = true;
    // Colours and weights change nothing of the model's widths.
    EXPECT_FLOAT_EQ(TL::PreferredWidth("<color=red>ab</color><b>cd</b>", rich), 20.0f);
    // Two glyphs at 20 (10 each) and two at 10.
    EXPECT_FLOAT_EQ(TL::PreferredWidth("<size=20>ab</size>cd", rich), 30.0f);
    // Wrapping sees the large stretch: "aa bb" no longer fits in 30.
    EXPECT_EQ(Lines("<size=20>aa</size> bb", 30, rich), (std::vector<std::string>{"aa", "bb"}));
    EXPECT_EQ(Lines("aa bb", 30, rich), (std::vector<std::string>{"aa bb"}));
}

TEST(RichText, LineRangesAreTheLinesAsPlacesInTheShownText) {
    TL::Style style;
    style.fontSize = 10;
    style.richText = true;
    const std::string text = "aaa <color=red>bbb</color>\r\nccc    ddd";
    auto rich = TL::ParseRichText(text, style.fontSize);
    auto ranges = TL::BreakLineRanges(rich.text, 40, style, &rich.runs);
    auto lines = TL::BreakLines(text, 40, style);
    ASSERT_EQ(ranges.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(rich.text.substr(ranges[i].begin, ranges[i].end - ranges[i].begin), lines[i]);
    }
    EXPECT_EQ(ranges, (std::vector<TL::LineRange>{{0, 7}, {9, 12}, {16, 19}}));
}
