#pragma once

// Persian letter shaping and visual reordering for text renderers that neither
// shape nor reorder: every letter takes its contextual presentation form (final,
// initial, medial or isolated), lam-alef pairs become their ligatures, and the
// text is reversed into visual order with numbers and Latin words kept readable.
// The app's own screens shape through the renderer; this is for plain renderers.
//
//   std::string shown = Farsi::Convert("سلام 12");        // "12 ﻡﻼﺳ" in storage order
//   std::string back = Farsi::ConvertBackToRealFarsi(shown); // the letters again, still visual order
//
// Text is UTF-8, worked on by code point. Stateless; any thread.

#include <array>
#include <string>
#include <string_view>

namespace Palquin::Core::Legacy::Persian {

class Farsi {
public:
    // One letter and its display forms.
    struct struc {
        char32_t character;
        char32_t endGlyph;  // final
        char32_t iniGlyph;  // initial
        char32_t midGlyph;  // medial
        char32_t isoGlyph;  // isolated
    };

    static inline bool isFarsiConversionNeeded = true;
    // The 43 Arabic-script letters used in Persian. For a right-joining-only
    // letter, the initial slot holds the isolated shape and the medial slot the
    // final shape.
    static const std::array<struc, 43> arrStruc;

    // Lam then alef as shaped glyphs, and the ligatures that replace them.
    static constexpr std::u32string_view szLamAndAlef = U"\uFEDF\uFE8E";       // lam initial, alef final
    static constexpr std::u32string_view szLamStickAndAlef = U"\uFEE0\uFE8E";  // lam medial, alef final
    static constexpr std::u32string_view szLa = U"\uFEFB";                      // lam-alef isolated
    static constexpr std::u32string_view szLaStick = U"\uFEFC";                 // lam-alef final

    // Display text: shaped, ZWNJ as a space, ligatures, visual order.
    static std::string Convert(std::string_view In);
    // Every display form back to its letter and each lam-alef ligature to "ال"
    // (the two letters in visual order); the order is left as it is.
    static std::string ConvertBackToRealFarsi(std::string_view In);
    // The text reversed, with every run of digits kept in reading order.
    static std::string ArabicReverse(std::string_view s);
    // The text reversed by code point.
    static std::string MakeReverse(std::string_view text);
    // Runs of left-to-right characters (and the spaces between them) put back
    // into reading order, in text already reversed.
    static std::string reorderWords(std::string_view strIn);

    // Letters that join on both sides.
    static bool isFromTheSet1(char32_t ch);
    // Letters that join only to the preceding letter.
    static bool isFromTheSet2(char32_t ch);
    // U+0041..U+007A (the ASCII letters) and digits.
    static bool charIsLTR(char32_t ch);
    // Arabic-script letters, digits and presentation forms.
    static bool charIsRTL(char32_t ch);
};

}  // namespace Palquin::Core::Legacy::Persian
