#include "Core/Legacy/Persian/Rtl.h"

#include <gtest/gtest.h>

#include "Core/Legacy/Persian/Farsi.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/RectGeometry.h"
#include "Platform/UI/Text.h"
#include "support/RuntimeFixture.h"

namespace {

using Palquin::Core::Legacy::Persian::Farsi;
using Palquin::Core::Legacy::Persian::Rtl;
using Palquin::Platform::Engine::GameObject;
namespace TL = Palquin::Platform::UI::TextLayout;

// The text model: every glyph 0.5 x the font size, so 5 units at size 10.
TL::Style Size10(bool rich = false) {
    TL::Style s;
    s.fontSize = 10;
    s.richText = rich;
    return s;
}

// "aaa bbb ccc" as stored for display: reversed, so the first line read is the end.
TEST(Rtl, WrapsReversedTextFromTheEndAtTheLastSpaceThatFits) {
    const std::string reversed = Rtl::ReverseString("aaa bbb ccc");
    ASSERT_EQ(reversed, "ccc bbb aaa");
    struct Case {
        float width;
        const char* expected;
    };
    const Case cases[] = {
        {100, "ccc bbb aaa"},
        {55, "ccc bbb aaa"},          // exactly 11 glyphs
        {54, "bbb aaa\nccc"},
        {40, "bbb aaa\nccc"},         // " bbb aaa" fits; the space at the break goes
        {35, "bbb aaa\nccc"},
        {34, "aaa\nbbb\nccc"},
        {20, "aaa\nbbb\nccc"},
        {10, "aa\na\nbb\nb\ncc\nc"},  // words wider than the line are cut
        {0, "a\na\na\nb\nb\nb\nc\nc\nc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(Rtl::WordWrapLine(reversed, c.width, Size10()), c.expected);
        EXPECT_EQ(Rtl::WordWrap(reversed, c.width, Size10()), c.expected);
    }
    EXPECT_EQ(Rtl::WordWrap("", 10, Size10()), "");
}

TEST(Rtl, KeepsLineBreaksAndWrapsEachLine) {
    EXPECT_EQ(Rtl::WordWrap("bb aa\r\ndd cc\nff ee\rx", 20, Size10()), "aa\nbb\ncc\ndd\nee\nff\nx");
    EXPECT_EQ(Rtl::WordWrap("a\n\nb", 20, Size10()), "a\n\nb");
    EXPECT_EQ(Rtl::WordWrap("bb aa\r\ndd cc", 25, Size10()), "bb aa\ndd cc");
}

// Persian text converted for display wraps by words too: each line still reads right to left.
TEST(Rtl, WrapsConvertedPersian) {
    const std::string shown = Farsi::Convert("کتاب خوب است");
    const std::string wrapped = Rtl::WordWrap(shown, 20, Size10());
    EXPECT_EQ(wrapped, Farsi::Convert("کتاب") + "\n" + Farsi::Convert("خوب") + "\n" + Farsi::Convert("است"));
    EXPECT_EQ(Rtl::WordWrap(shown, 45, Size10()), Farsi::Convert("کتاب خوب") + "\n" + Farsi::Convert("است"));
}

TEST(Rtl, RichTextMeasuresWithoutMarkup) {
    const std::string line = "ccc <b>bbb</b> aaa";
    EXPECT_EQ(Rtl::WordWrapLineRTF(line, 40, Size10()), "<b>bbb</b> aaa\nccc");
    EXPECT_EQ(Rtl::WordWrap(line, 40, Size10(true)), "<b>bbb</b> aaa\nccc");
    EXPECT_NE(Rtl::WordWrapLine(line, 40, Size10()), "<b>bbb</b> aaa\nccc") << "plain wrapping counts the tags";
}

class RtlLabel : public Palquin::Testing::RuntimeFixture {};

// A label's width and font, both scaled by its canvas.
TEST_F(RtlLabel, WrapsToTheLabelsWidthOnItsCanvas) {
    auto* root = GameObject::Create("Canvas");
    auto* canvas = root->AddComponent<Palquin::Platform::UI::Canvas>();
    canvas->scaleFactor = 2.0f;
    auto* object = GameObject::Create("Label", root);
    auto* label = object->AddComponent<Palquin::Platform::UI::Text>();
    label->SetFontSize(10);
    Palquin::Platform::UI::RectGeometry::SetSizeWithCurrentAnchors(
        object->rectTransform(), Palquin::Platform::UI::RectGeometry::Axis::Horizontal, 40);
    EXPECT_EQ(Rtl::WordWrap("ccc bbb aaa", *label), Rtl::WordWrap("ccc bbb aaa", 40, Size10()));
    label->style.margin = {10, 0, 10, 0};
    EXPECT_EQ(Rtl::WordWrap("ccc bbb aaa", *label), "aaa\nbbb\nccc");
    label->SetRichText(true);
    EXPECT_EQ(Rtl::WordWrap("<b>c</b>", *label), "<b>c</b>");
}

}  // namespace
