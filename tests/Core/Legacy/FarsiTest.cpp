#include "Core/Legacy/Persian/Farsi.h"

#include <gtest/gtest.h>
#include <unicode/ushape.h>

#include <map>
#include <string>
#include <utility>

#include "Platform/UI/TextLayout.h"

namespace {

using Palquin::Core::Legacy::Persian::Farsi;
using Palquin::Platform::UI::TextLayout::DecodeUtf8;
using Palquin::Platform::UI::TextLayout::EncodeUtf8;

std::string U8(std::u32string_view s) { return EncodeUtf8(s); }

// ICU's Arabic shaping of a text in logical order (BMP only), lam-alef ligatures included.
std::u32string IcuShape(std::u32string_view text) {
    std::u16string source(text.begin(), text.end());
    std::u16string dest(source.size() + 8, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = u_shapeArabic(reinterpret_cast<const UChar*>(source.data()), static_cast<int32_t>(source.size()),
                              reinterpret_cast<UChar*>(dest.data()), static_cast<int32_t>(dest.size()),
                              U_SHAPE_LETTERS_SHAPE | U_SHAPE_LENGTH_GROW_SHRINK, &status);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    return std::u32string(dest.begin(), dest.begin() + std::max(0, n));
}

// Each letter's four forms as ICU shapes it beside a tatweel (which joins on both sides).
TEST(Farsi, LetterTableMatchesIcuShaping) {
    constexpr char32_t tatweel = U'\u0640';
    // Where the table knowingly differs: ی borrows ي's initial and medial glyphs (the
    // same shapes, in more fonts), and ICU leaves ء, which joins nothing, as the letter
    // itself where the table names its isolated form.
    const std::map<std::pair<char32_t, std::string>, char32_t> expectedDifferences = {
        {{U'\u06CC', "initial"}, U'\uFEF3'},  {{U'\u06CC', "medial"}, U'\uFEF4'},
        {{U'\u0621', "isolated"}, U'\uFE80'}, {{U'\u0621', "final"}, U'\uFE80'},
        {{U'\u0621', "initial"}, U'\uFE80'},  {{U'\u0621', "medial"}, U'\uFE80'},
    };
    std::map<std::pair<char32_t, std::string>, char32_t> differences;
    std::u32string letters;
    for (const auto& entry : Farsi::arrStruc) {
        const char32_t c = entry.character;
        letters += c;
        const struct {
            const char* name;
            std::u32string context;
            std::size_t at;
            char32_t ours;
        } forms[] = {
            {"isolated", {c}, 0, entry.isoGlyph},
            {"final", {tatweel, c}, 1, entry.endGlyph},
            {"initial", {c, tatweel}, 0, entry.iniGlyph},
            {"medial", {tatweel, c, tatweel}, 1, entry.midGlyph},
        };
        for (const auto& form : forms) {
            const std::u32string icu = IcuShape(form.context);
            ASSERT_EQ(icu.size(), form.context.size());
            if (icu[form.at] != form.ours) differences[{c, form.name}] = form.ours;
        }
    }
    EXPECT_EQ(differences, expectedDifferences);
    // 43 different letters, each of the two join sets inside the table.
    std::sort(letters.begin(), letters.end());
    EXPECT_EQ(std::unique(letters.begin(), letters.end()), letters.end());
    for (char32_t c : std::u32string(U"جحخهعغفقثصضطكمنتلبيسشظپچکگیئاأإآدذرزوؤةىژۀ"))
        EXPECT_NE(letters.find(c), std::u32string::npos) << static_cast<std::uint32_t>(c);
    EXPECT_EQ(std::u32string_view(U"جحخهعغفقثصضطكمنتلبيسشظپچکگیئ").size(), 28u);
}

TEST(Farsi, SetsAndDirections) {
    for (char32_t c : std::u32string(U"جحخهعغفقثصضطكمنتلبيسشظپچکگیئ")) {
        EXPECT_TRUE(Farsi::isFromTheSet1(c));
        EXPECT_FALSE(Farsi::isFromTheSet2(c));
    }
    for (char32_t c : std::u32string(U"اأإآدذرزوؤةىژۀ")) {
        EXPECT_TRUE(Farsi::isFromTheSet2(c));
        EXPECT_FALSE(Farsi::isFromTheSet1(c));
    }
    for (char32_t c : std::u32string(U"ء \u200C1a")) EXPECT_FALSE(Farsi::isFromTheSet1(c) || Farsi::isFromTheSet2(c));
    EXPECT_TRUE(Farsi::charIsLTR(U'A') && Farsi::charIsLTR(U'z') && Farsi::charIsLTR(U'7') && Farsi::charIsLTR(U'۷'));
    EXPECT_FALSE(Farsi::charIsLTR(U' ') || Farsi::charIsLTR(U'س') || Farsi::charIsLTR(U'{'));
    EXPECT_TRUE(Farsi::charIsRTL(U'س') && Farsi::charIsRTL(U'\uFEB3') && Farsi::charIsRTL(U'\uFB56'));
    EXPECT_FALSE(Farsi::charIsRTL(U'a') || Farsi::charIsRTL(U'۷') || Farsi::charIsRTL(U' '));
}

// Convert reorders as well as shapes; with Convert's reordering applied again the
// letters read back in their first order.
std::string Reorder(std::string_view text) { return Farsi::reorderWords(Farsi::ArabicReverse(text)); }

TEST(Farsi, ConvertShapesJoinsAndReorders) {
    struct Case {
        const char* name;
        std::u32string input;
        std::u32string expected;  // storage order of the display text
    };
    const Case cases[] = {
        {"empty", U"", U""},
        // س initial, ل medial + ا final become the final lam-alef, م isolated after a right-joiner.
        {"lam-alef after a joining letter", U"سلام", U"\uFEE1\uFEFC\uFEB3"},
        {"lam-alef alone", U"لا", U"\uFEFB"},
        {"lam-alef at a word's start", U"لاغر", U"\uFEAE\uFECF\uFEFB"},
        // ZWNJ breaks the join and becomes a space; ا after و starts again; ی final.
        {"zero-width non-joiner", U"می\u200Cخواهم", U"\uFEE2\uFEEB\uFE8D\uFEEE\uFEA7 \uFBFD\uFEE3"},
        {"ی medial and its own final form", U"بیب بی", U"\uFBFD\uFE91 \uFE90\uFEF4\uFE91"},
        {"right-joiners never join forward", U"دو", U"\uFEED\uFEA9"},
        {"پ in all four forms", U"پ پپ پپپ", U"\uFB57\uFB59\uFB58 \uFB57\uFB58 \uFB56"},
        {"hamza joins nothing", U"ماء", U"\uFE80\uFE8E\uFEE3"},
        {"ASCII digits keep their order", U"عدد 42 و abc", U"abc \uFEED 42 \uFEA9\uFEAA\uFECB"},
        {"Persian digits keep their order", U"۱۲۳ تا", U"\uFE8E\uFE97 ۱۲۳"},
        {"Latin words stay readable", U"سلام hello world", U"hello world \uFEE1\uFEFC\uFEB3"},
        {"a number beside a Latin word", U"کد abc 12", U"12 abc \uFEAA\uFB90"},
        {"letters and digits in one word", U"کد a1b2", U"a1b2 \uFEAA\uFB90"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string converted = Farsi::Convert(U8(c.input));
        EXPECT_EQ(DecodeUtf8(converted), c.expected);
        // Back to the letters, still in display order; reordering again reads as typed.
        std::u32string typed = c.input;
        std::replace(typed.begin(), typed.end(), U'\u200C', U' ');
        const std::string back = Farsi::ConvertBackToRealFarsi(converted);
        EXPECT_EQ(back, Reorder(U8(typed)));
        EXPECT_EQ(Reorder(back), U8(typed));
    }
}

// Plain Persian text agrees with ICU's shaping, read in reverse.
TEST(Farsi, ConvertAgreesWithIcuOnPersianSentences) {
    for (std::u32string text : {std::u32string(U"بلا"), std::u32string(U"کتاب خوب است"),
                                std::u32string(U"چگونه ژاله را دید"), std::u32string(U"ضظطغفق ثصش")}) {
        SCOPED_TRACE(U8(text));
        std::u32string icu = IcuShape(text);
        std::reverse(icu.begin(), icu.end());
        // ی's initial and medial forms are ي's in the table (see above).
        std::replace(icu.begin(), icu.end(), U'\uFBFE', U'\uFEF3');
        std::replace(icu.begin(), icu.end(), U'\uFBFF', U'\uFEF4');
        EXPECT_EQ(DecodeUtf8(Farsi::Convert(U8(text))), icu);
    }
}

TEST(Farsi, ReversalsKeepNumbersAndWordsReadable) {
    EXPECT_EQ(Farsi::MakeReverse("abc سلام"), "مالس cba");
    EXPECT_EQ(Farsi::ArabicReverse("ab 123 ۴۵"), "۴۵ 123 ba");
    EXPECT_EQ(Farsi::reorderWords("olleh 12 dlrow"), "hello 12 world");
    EXPECT_EQ(Farsi::reorderWords("dlrow olleh"), "hello world");
    EXPECT_EQ(Farsi::ConvertBackToRealFarsi("\uFEFC x \uFEFB"), "ال x ال");
    EXPECT_EQ(Farsi::MakeReverse(""), "");
}

}  // namespace
