// Run order and font choice of shaped lines, and the canvas scaler's rule:
// pure functions, no display needed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Render/TextShaper.h"
#include "Platform/Render/TreeRenderer.h"
#include "Platform/UI/TextLayout.h"

namespace {

using namespace Palquin::Platform::Render;
using Palquin::Platform::UI::TextLayout::DecodeUtf8;
using Palquin::Platform::UI::TextLayout::EncodeUtf8;

// "text|R|A" per piece: R or L for its direction, A (Arabic font) or S (Sans),
// or Y and the number of the symbol font that draws it.
std::vector<std::string> Describe(const std::vector<ShapedPiece>& pieces) {
    std::vector<std::string> out;
    for (const auto& p : pieces) {
        out.push_back(EncodeUtf8(p.text) + "|" + (p.rightToLeft ? "R" : "L") + "|" +
                      (p.symbolFont >= 0 ? "Y" + std::to_string(p.symbolFont) : p.arabicFont ? "A" : "S"));
    }
    return out;
}

// Every piece says where it came from: its text is the line's at its place.
void ExpectPiecesInPlace(const std::u32string& line, const std::vector<ShapedPiece>& pieces) {
    std::size_t total = 0;
    for (const auto& p : pieces) {
        ASSERT_LE(p.begin + p.text.size(), line.size());
        EXPECT_EQ(line.substr(p.begin, p.text.size()), p.text) << EncodeUtf8(p.text);
        total += p.text.size();
    }
    EXPECT_EQ(total, line.size());
}

TEST(VisualPieces, OrdersRunsRightToLeftAndPicksTheFontThatHasTheLetters) {
    struct Case {
        const char* name;
        const char* line;
        bool rightToLeft;
        std::vector<std::string> expected;  // left to right as drawn
    };
    const Case cases[] = {
        {"one Persian word", "سلام", true, {"سلام|R|A"}},
        {"digits between words stay left to right, in their place",
         "سلام 123 دنیا",
         true,
         {" دنیا|R|A", "123|L|S", "سلام |R|A"}},
        {"an English word inside a Persian sentence",
         "من Palquin را دوست دارم",
         true,
         {" را دوست دارم|R|A", "Palquin|L|S", "من |R|A"}},
        {"Persian digits read left to right in the Arabic font", "سال ۱۴۰۳", true, {"۱۴۰۳|L|A", "سال |R|A"}},
        {"a left-to-right line with a Persian word", "Hello سلام", false, {"Hello |L|S", "سلام|R|A"}},
        {"the first strong letter decides an unmarked line", "سلام Bob", false, {"Bob|L|S", "سلام |R|A"}},
        {"punctuation at the end of a right-to-left line goes left", "سلام!", true, {"سلام!|R|A"}},
        {"an empty line has no pieces", "", true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto pieces = VisualPieces(DecodeUtf8(c.line), c.rightToLeft);
        EXPECT_EQ(Describe(pieces), c.expected);
        ExpectPiecesInPlace(DecodeUtf8(c.line), pieces);
    }
}

TEST(VisualPieces, CharactersTheArabicFontLacksGoToTheLatinFont) {
    // As the Arabic face: the letters, space, '!', '.', ',', ':', the digits and the joiners.
    const GlyphCheck arabicHas = [](char32_t c) {
        return (c >= 0x0600 && c <= 0x06FF) || c == U' ' || c == U'!' || c == U'.' || c == U',' || c == U':' ||
               (c >= U'0' && c <= U'9') || c == 0x200C || c == 0x200D;
    };
    struct Case {
        const char* name;
        const char* line;
        bool rightToLeft;
        std::vector<std::string> expected;  // left to right as drawn
    };
    const Case cases[] = {
        {"a dash between Persian words", "سلام - دنیا", true, {" دنیا|R|A", "-|R|S", "سلام |R|A"}},
        {"a lone dash", "-", true, {"-|R|S"}},
        {"brackets around a word", "(سلام)", true, {")|R|S", "سلام|R|A", "(|R|S"}},
        {"a masked number keeps its digits and order", "09*********", true, {"*********|R|S", "09|L|S"}},
        {"a slash between Persian digits", "۱۴۰۳/۰۱", true, {"۱۴۰۳|L|A", "/|L|S", "۰۱|L|A"}},
        {"a zero-width non-joiner stays with its letters", "می‌خواهم", true, {"می‌خواهم|R|A"}},
        {"what the face has stays", "سلام!", true, {"سلام!|R|A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto pieces = VisualPieces(DecodeUtf8(c.line), c.rightToLeft, arabicHas);
        EXPECT_EQ(Describe(pieces), c.expected);
        ExpectPiecesInPlace(DecodeUtf8(c.line), pieces);
    }
}

TEST(VisualPieces, SymbolsNeitherTextFontHasGoToTheSymbolFontThatDrawsThem) {
    // As the text faces: letters, digits and blanks; symbol font 0 draws the
    // check mark and the cross, 1 the question-exclamation mark.
    const GlyphCheck arabicHas = [](char32_t c) { return (c >= 0x0600 && c <= 0x06FF) || c == U' '; };
    const SymbolPick symbolFor = [](char32_t c, bool) {
        if (c == 0x2713 || c == 0x2717) return 0;
        if (c == 0x2049) return 1;
        return -1;
    };
    struct Case {
        const char* name;
        const char* line;
        std::vector<std::string> expected;  // left to right as drawn
    };
    const Case cases[] = {
        {"a check mark alone", "✓", {"✓|R|Y0"}},
        {"a check mark before a Persian word keeps its place", "✓ قبول", {" قبول|R|A", "✓|R|Y0"}},
        {"two symbols of one font are one piece", "✓✗", {"✓✗|R|Y0"}},
        {"a variation selector stays with its symbol", "سلام⁉️", {"⁉️|R|Y1", "سلام|R|A"}},
        {"what the text fonts draw stays with them", "سلام دنیا", {"سلام دنیا|R|A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto pieces = VisualPieces(DecodeUtf8(c.line), true, arabicHas, symbolFor);
        EXPECT_EQ(Describe(pieces), c.expected);
        ExpectPiecesInPlace(DecodeUtf8(c.line), pieces);
    }
}

// With the packaged fonts: the symbols of the app's texts draw, and what no
// font has is reported, once.
TEST(TextShaperGlyphs, SymbolFontsDrawWhatTheTextFontsLackAndTheRestIsReported) {
    std::string error;
    auto fonts = FontFiles::Find(&error);
    if (!fonts) GTEST_SKIP() << error;
    ASSERT_FALSE(fonts->symbols.empty()) << "fonts-noto-core ships the symbol fonts";
    TextShaper shaper(*fonts);
    EXPECT_EQ(EncodeUtf8(shaper.MissingGlyphs(DecodeUtf8("✓ قبول × − …"))), "");
    EXPECT_EQ(EncodeUtf8(shaper.MissingGlyphs(DecodeUtf8("سلام \uE000 و \uE000"))), EncodeUtf8(std::u32string(1, 0xE000)))
        << "a private-use character no font has";
    // The check mark draws a glyph of its own, not the box of a missing one.
    auto ink = [&](const char* text) {
        auto line = shaper.Rasterize(DecodeUtf8(text), 40, {.rightToLeft = true});
        std::vector<std::uint8_t> alpha;
        if (line.surface) {
            SDL_LockSurface(line.surface);
            for (int y = 0; y < line.surface->h; ++y) {
                const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(line.surface->pixels) +
                                                                         y * line.surface->pitch);
                for (int x = 0; x < line.surface->w; ++x) alpha.push_back(static_cast<std::uint8_t>(row[x] >> 24));
            }
            SDL_UnlockSurface(line.surface);
            SDL_FreeSurface(line.surface);
        }
        return alpha;
    };
    const auto check = ink("✓"), box = ink("\uE000");
    EXPECT_TRUE(std::any_of(check.begin(), check.end(), [](std::uint8_t a) { return a > 128; })) << "it has ink";
    EXPECT_NE(check, box);
}

TEST(CanvasScale, FitsTheDesignResolutionBlendingWidthAndHeight) {
    struct Case {
        float width, height, match, expected;
    };
    const Case cases[] = {
        {1080, 1920, 0.5f, 1.0f},
        {540, 960, 0.5f, 0.5f},
        {1080, 960, 0.5f, 0.70710678f},  // halfway between 1 and 0.5 on a log scale
        {1080, 960, 0.0f, 1.0f},         // follows the width
        {1080, 960, 1.0f, 0.5f},         // follows the height
        {0, 960, 0.5f, 1.0f},            // no screen yet: unscaled
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " match " + std::to_string(c.match));
        EXPECT_NEAR(CanvasScale({c.width, c.height}, {1080, 1920}, c.match), c.expected, 1e-4f);
    }
}

}  // namespace
