#pragma once

// Shaped text for the desktop window: a line is split into runs by the
// Unicode bidirectional algorithm (ICU), each run into pieces by the font
// that has its letters (Noto Naskh Arabic for Arabic-script letters and
// Persian digits, Noto Sans for the rest, and for a symbol neither has, such
// as a check mark or a pictograph, the first symbol font that draws it),
// and each piece is shaped by
// SDL2_ttf's HarfBuzz with its direction and script, so Persian letters join
// and read right to left while digits and Latin words keep their own order.
//
//   TextShaper shaper(*FontFiles::Find(&error));
//   float w = shaper.Measure(U"سلام 12", 36, {.rightToLeft = true});
//   TextShaper::Line line = shaper.Rasterize(U"سلام 12", 18, {.bold = true, .rightToLeft = true});
//
// Rasterized lines are white with coverage in alpha (tinted when drawn); the
// caller owns and caches them (`LineKey`). A line of styled spans (rich text)
// is drawn with each span in its own colour, weight, slant and size, on one
// baseline; the line is still reordered and shaped as a whole, and letters
// joined across a change of style stay joined. Widths and fonts are cached here.
// Main thread only (SDL2_ttf is not thread-safe).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace Palquin::Platform::Render {

// The font files the window draws with.
struct FontFiles {
    std::string arabic, arabicBold, latin, latinBold;
    // Symbol fonts, asked in order for what the two above lack (regular weight only).
    std::vector<std::string> symbols;

    // The Noto fonts of the Debian package fonts-noto-core, in the folder
    // PALQUIN_FONT_DIR names or the system's; none, with the reason in
    // `error`, when one of the four text faces is missing. The symbol fonts
    // (Noto Sans Symbols 2, Noto Sans Symbols, Noto Sans Math) are those found.
    static std::optional<FontFiles> Find(std::string* error);
};

// One piece of a line in drawing order, left to right.
struct ShapedPiece {
    std::u32string text;  // in logical order; the shaper lays it out in `rightToLeft` order
    std::size_t begin = 0;  // where `text` starts in the line
    bool rightToLeft = false;
    bool arabicFont = false;
    int symbolFont = -1;  // the symbol font that draws it, or -1: the Arabic or Latin font
};

// Whether the Arabic font draws a character. Punctuation and symbols go with the
// letters around them, but the Arabic font lacks most of ASCII's ('-', '+', '/',
// '*', brackets...): those go to the Latin font instead of drawing as boxes.
using GlyphCheck = std::function<bool(char32_t)>;
// For a character the piece's font (Arabic when the flag says so, else Latin)
// lacks: the symbol font that draws it, or -1 to leave it where it is.
using SymbolPick = std::function<int(char32_t, bool arabicFont)>;

// The pieces of one line, left to right as drawn. `rightToLeft` sets the
// paragraph direction; otherwise the first strong letter decides it. Without a
// check every character is taken to be in the Arabic font; without a pick no
// symbol font is used. Pure.
std::vector<ShapedPiece> VisualPieces(std::u32string_view line, bool rightToLeft, const GlyphCheck& arabicHas = {},
                                      const SymbolPick& symbolFor = {});

// How a line is set: its weight and its paragraph direction.
struct LineStyle {
    bool bold = false;
    bool rightToLeft = false;
};

// A stretch of a line drawn its own way, from `begin` (a code point of the
// line) to the next span's start.
struct LineSpan {
    std::size_t begin = 0;
    int pixelSize = 0;
    bool bold = false;
    bool italic = false;
    std::uint32_t rgba = 0xFFFFFFFFu;  // its pixels' colour, red in the high byte
};

class TextShaper {
public:
    explicit TextShaper(FontFiles files);
    ~TextShaper();
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

    // The advance width of the line at `size` (pixels or design units alike).
    float Measure(std::u32string_view line, float size, LineStyle style);

    struct Line {
        SDL_Surface* surface = nullptr;  // the caller frees it; null for an empty line
        int width = 0;                   // advance width
        int height = 0;
        int ascent = 0;  // the baseline, from the top
        // Ascent and descent of what is set in the line's own size (of its
        // fonts at that size when nothing is): where a plain line would put them.
        int baseAscent = 0, baseDescent = 0;
    };
    // The line drawn at a whole pixel size.
    Line Rasterize(std::u32string_view line, int pixelSize, LineStyle style);
    // The line drawn span by span (`spans` in order, the first at 0);
    // `pixelSize` is the size of the line's own text.
    Line Rasterize(std::u32string_view line, int pixelSize, const std::vector<LineSpan>& spans, bool rightToLeft);
    // The characters of `text` that no font draws (each once, in order of
    // first appearance): what would show as a box. Spaces, joiners, marks and
    // controls are not drawn on their own and never count.
    std::u32string MissingGlyphs(std::u32string_view text);

    // What tells one rasterized line from another.
    static std::string LineKey(std::u32string_view line, int pixelSize, LineStyle style);
    static std::string LineKey(std::u32string_view line, int pixelSize, const std::vector<LineSpan>& spans,
                               bool rightToLeft);

private:
    // Face 0 is the Arabic font, 1 the Latin one, 2 and on the symbol fonts.
    TTF_Font* Font(int face, bool bold, int pixelSize, bool italic = false);
    static int FaceOf(const ShapedPiece& piece) { return piece.symbolFont >= 0 ? 2 + piece.symbolFont : piece.arabicFont ? 0 : 1; }
    bool FaceHas(int face, char32_t c);
    bool ArabicHas(char32_t c) { return FaceHas(0, c); }
    int SymbolFor(char32_t c, bool arabicFont);
    std::vector<ShapedPiece> Pieces(std::u32string_view line, bool rightToLeft);

    std::unordered_map<std::uint64_t, bool> glyphs_;  // (face, character) -> drawn

    FontFiles files_;
    std::map<std::tuple<int, bool, bool, int>, TTF_Font*> fonts_;
    std::unordered_map<std::string, float> widths_;
};

}  // namespace Palquin::Platform::Render
