/*
 * Turns a line of mixed Arabic, Latin and symbol text into measured widths and drawn surfaces.
 * VisualPieces runs ICU's bidirectional algorithm, then splits each directional run by font,
 * giving pieces in left-to-right drawing order whose text stays in logical order. Measure adds up
 * the pieces' advances; Rasterize cuts the pieces further where the spans change, renders the cuts
 * and joins them on a common baseline. Both go through Pieces and the same Font cache, which keeps
 * opened fonts until the shaper is destroyed. Direction and script are settings on those shared
 * fonts, so they are set again before text is measured or drawn.
 */
#include "Platform/Render/TextShaper.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "Platform/UI/TextLayout.h"

namespace Palquin::Platform::Render {

namespace {

enum class FontClass { Arabic, Latin, Neutral };

FontClass ClassOf(char32_t c) {
    // Punctuation and marks inside the Arabic blocks count as Arabic too. The last range stops at
    // FEFE, leaving out FEFF, the byte order mark.
    if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
        (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFE)) {
        return FontClass::Arabic;
    }
    if (u_isalnum(static_cast<UChar32>(c))) return FontClass::Latin;
    return FontClass::Neutral;  // spaces, punctuation, joiners and marks go with their neighbours
}

// Characters that must stay with the letter before them: combining marks and
// joiners shape together with it.
bool BindsToNeighbours(char32_t c) {
    // Format characters include the zero-width joiner and non-joiner, which change the shape of
    // the letters beside them.
    const auto type = u_charType(static_cast<UChar32>(c));
    return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK ||
           type == U_FORMAT_CHAR;
}

// Moves the neutral characters the Arabic font lacks out of its pieces into Latin
// pieces of the same direction, in logical order.
void SplitMissingGlyphs(std::vector<ShapedPiece>& pieces, const GlyphCheck& arabicHas) {
    if (!arabicHas) return;
    std::vector<ShapedPiece> out;
    for (auto& piece : pieces) {
        if (!piece.arabicFont) {
            out.push_back(std::move(piece));
            continue;
        }
        // If the Arabic font lacks the exclamation mark, an Arabic letter, that mark and another
        // Arabic letter become three pieces: Arabic, Latin, Arabic, starting at offsets 0, 1 and
        // 2. A letter the font lacks is not moved here; it is left for SplitSymbols.
        for (std::size_t k = 0; k < piece.text.size(); ++k) {
            const char32_t c = piece.text[k];
            // A mark or joiner stays with the character before it.
            const bool latin = k > 0 && BindsToNeighbours(c)
                                   ? !out.back().arabicFont
                                   : ClassOf(c) == FontClass::Neutral && !BindsToNeighbours(c) && !arabicHas(c);
            // `arabicFont == latin` means the last piece is of the other kind. The k == 0 test
            // comes first because `out` may still be empty, and it keeps separate source pieces
            // from being merged.
            if (k == 0 || out.back().arabicFont == latin) out.push_back({{}, piece.begin + k, piece.rightToLeft, !latin});
            out.back().text.push_back(c);
        }
    }
    pieces = std::move(out);
}

// The script HarfBuzz shapes a piece as: symbols belong to none.
const char* ScriptOf(const ShapedPiece& piece) {
    return piece.symbolFont >= 0 ? "Zyyy" : piece.arabicFont ? "Arab" : "Latn";
}

// Characters never drawn on their own: they take no glyph of a font of theirs.
bool DrawnAlone(char32_t c) {
    // True for a character that needs a visible glyph. Spaces, controls, marks, joiners and
    // unassigned code points give false, so no symbol font is looked up for them and MissingGlyphs
    // does not report them.
    return !BindsToNeighbours(c) && !u_isspace(static_cast<UChar32>(c)) && !u_iscntrl(static_cast<UChar32>(c)) &&
           u_charType(static_cast<UChar32>(c)) != U_UNASSIGNED;
}

// Moves the characters a piece's font lacks into pieces of the symbol font that
// draws them, in logical order; a mark or joiner stays with the character before it.
void SplitSymbols(std::vector<ShapedPiece>& pieces, const SymbolPick& symbolFor) {
    if (!symbolFor) return;
    std::vector<ShapedPiece> out;
    for (auto& piece : pieces) {
        std::vector<ShapedPiece> split;
        for (std::size_t k = 0; k < piece.text.size(); ++k) {
            const char32_t c = piece.text[k];
            int symbol = -1;
            // A space or mark follows the character before it; at the start of a piece it keeps
            // the piece's own font, -1. With a star found in symbol font 0, "a", star, space, "b"
            // splits into "a" (-1), star and space (0), and "b" (-1).
            if (k > 0 && !DrawnAlone(c)) {
                symbol = split.back().symbolFont;
            } else if (DrawnAlone(c)) {
                symbol = symbolFor(c, piece.arabicFont);
            }
            if (split.empty() || split.back().symbolFont != symbol) {
                split.push_back({{}, piece.begin + k, piece.rightToLeft, piece.arabicFont, symbol});
            }
            split.back().text.push_back(c);
        }
        for (auto& p : split) out.push_back(std::move(p));
    }
    pieces = std::move(out);
}

// Splits one directional run (logical order, starting at `from` in the line) into pieces by font.
void SplitByFont(std::u32string_view run, std::size_t from, bool rightToLeft, std::vector<ShapedPiece>& out,
                 const GlyphCheck& arabicHas, const SymbolPick& symbolFor) {
    std::vector<ShapedPiece> pieces;
    FontClass current = FontClass::Neutral;
    // `current` is the class of the last letter that set a font. Neutrals join the open piece, so
    // "ab, cd" stays whole and is shaped as one; a change between Arabic and Latin opens a new
    // piece.
    for (std::size_t i = 0; i < run.size(); ++i) {
        const char32_t c = run[i];
        FontClass k = ClassOf(c);
        if (k == FontClass::Neutral || k == current) {
            // A run that starts with neutrals takes a provisional font from its direction; a run
            // with no letters keeps it.
            if (pieces.empty()) pieces.push_back({{}, from + i, rightToLeft, rightToLeft});
            pieces.back().text.push_back(c);
            continue;
        }
        if (current == FontClass::Neutral && !pieces.empty()) {
            // Leading neutrals take the font of the first letter.
            pieces.back().arabicFont = k == FontClass::Arabic;
        } else {
            pieces.push_back({{}, from + i, rightToLeft, k == FontClass::Arabic});
        }
        pieces.back().text.push_back(c);
        current = k;
    }
    // This step must come before the symbols: SplitSymbols asks about the font a piece ends up
    // with, so a character moved to the Latin font is checked there first. Both work in logical
    // order, hence before the reversal.
    SplitMissingGlyphs(pieces, arabicHas);
    SplitSymbols(pieces, symbolFor);
    // A right-to-left run lays its pieces out from the right.
    if (rightToLeft) std::reverse(pieces.begin(), pieces.end());
    for (auto& p : pieces) out.push_back(std::move(p));
}

}  // namespace

std::string TextShaper::LineKey(std::u32string_view line, int size, LineStyle style) {
    // The key joins text, size, weight and direction, with a control character between the text
    // and the rest: "ab" at 20 bold, left to right, gives "ab", 0x1F, "20bL".
    std::string key = UI::TextLayout::EncodeUtf8(line);
    key += '\x1F';
    key += std::to_string(size);
    key += style.bold ? 'b' : 'r';
    key += style.rightToLeft ? 'R' : 'L';
    return key;
}

std::optional<FontFiles> FontFiles::Find(std::string* error) {
    namespace fs = std::filesystem;
    // Folders are tried in order, with the environment's first. The first one holding the four
    // text fonts wins; fonts are not gathered from several folders.
    std::vector<fs::path> folders;
    if (const char* dir = std::getenv("PALQUIN_FONT_DIR"); dir && *dir) folders.emplace_back(dir);
    folders.emplace_back("/usr/share/fonts/truetype/noto");
    folders.emplace_back("/usr/share/fonts/noto");
    const char* names[] = {"NotoNaskhArabic-Regular.ttf", "NotoNaskhArabic-Bold.ttf", "NotoSans-Regular.ttf",
                           "NotoSans-Bold.ttf"};
    const char* symbols[] = {"NotoSansSymbols2-Regular.ttf", "NotoSansSymbols-Regular.ttf", "NotoSansMath-Regular.ttf"};
    for (const auto& folder : folders) {
        std::error_code ec;
        bool all = std::all_of(std::begin(names), std::end(names),
                               [&](const char* n) { return fs::is_regular_file(folder / n, ec); });
        if (!all) continue;
        FontFiles files{(folder / names[0]).string(), (folder / names[1]).string(), (folder / names[2]).string(),
                        (folder / names[3]).string(), {}};
        // Symbol fonts are optional. Their order here is the order SymbolFor tries them in.
        for (const char* n : symbols) {
            if (fs::is_regular_file(folder / n, ec)) files.symbols.push_back((folder / n).string());
        }
        return files;
    }
    if (error) {
        *error =
            "the Noto fonts (NotoNaskhArabic-Regular.ttf, NotoSans-Regular.ttf and their bold faces) were not "
            "found in /usr/share/fonts/truetype/noto; install the Debian package fonts-noto-core or name their "
            "folder in PALQUIN_FONT_DIR";
    }
    return std::nullopt;
}

std::vector<ShapedPiece> VisualPieces(std::u32string_view line, bool rightToLeft, const GlyphCheck& arabicHas,
                                      const SymbolPick& symbolFor) {
    std::vector<ShapedPiece> out;
    if (line.empty()) return out;
    // ICU works in UTF-16: keep where each unit came from.
    std::u16string units;
    std::vector<std::size_t> origin;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char32_t c = line[i];
        // Code points past FFFF take two UTF-16 units that share one origin. U+1F600 becomes D83D
        // DE00: F600 shifted right by 10 is 3D, and its low ten bits are 200.
        if (c >= 0x10000 && c <= 0x10FFFF) {
            units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
            origin.push_back(i);
            origin.push_back(i);
        } else {
            units.push_back(static_cast<char16_t>(c > 0x10FFFF ? 0xFFFD : c));
            origin.push_back(i);
        }
    }
    UErrorCode status = U_ZERO_ERROR;
    UBiDi* bidi = ubidi_openSized(static_cast<int32_t>(units.size()), 0, &status);
    if (U_SUCCESS(status)) {
        // Without `rightToLeft` the first strongly directional character decides the paragraph's
        // direction, and left to right applies if there is none.
        ubidi_setPara(bidi, reinterpret_cast<const UChar*>(units.data()), static_cast<int32_t>(units.size()),
                      rightToLeft ? UBIDI_RTL : UBIDI_DEFAULT_LTR, nullptr, &status);
    }
    int32_t runs = U_SUCCESS(status) ? ubidi_countRuns(bidi, &status) : 0;
    if (U_FAILURE(status)) {
        // Unreachable with valid input; show the line as stored rather than nothing.
        if (bidi) ubidi_close(bidi);
        SplitByFont(line, 0, rightToLeft, out, arabicHas, symbolFor);
        return out;
    }
    for (int32_t r = 0; r < runs; ++r) {
        int32_t start = 0, length = 0;
        UBiDiDirection dir = ubidi_getVisualRun(bidi, r, &start, &length);
        if (length <= 0) continue;
        // ICU's run is in UTF-16 units; `origin` turns it back into positions in the line. For
        // "a", U+1F600, "b" the origins are 0, 1, 1, 2, so a run of 4 units from 0 gives from = 0
        // and to = 3, the end excluded.
        std::size_t from = origin[static_cast<std::size_t>(start)];
        std::size_t to = origin[static_cast<std::size_t>(start + length - 1)] + 1;
        SplitByFont(line.substr(from, to - from), from, dir == UBIDI_RTL, out, arabicHas, symbolFor);
    }
    ubidi_close(bidi);
    return out;
}

TextShaper::TextShaper(FontFiles files) : files_(std::move(files)) {
    if (!TTF_WasInit() && TTF_Init() != 0) throw std::runtime_error(std::string("TTF_Init: ") + TTF_GetError());
}

TextShaper::~TextShaper() {
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
}

TTF_Font* TextShaper::Font(int face, bool bold, int pixelSize, bool italic) {
    pixelSize = std::clamp(pixelSize, 1, 1000);
    // Faces are numbered 0 for Arabic, 1 for Latin and 2 onward for the symbol fonts, so face 3 is
    // symbols[1]. Clamping keeps the index below inside that list.
    face = std::clamp(face, 0, 1 + static_cast<int>(files_.symbols.size()));
    // The symbol fonts have one weight: bold symbols are drawn emboldened.
    const bool symbol = face >= 2;
    auto key = std::make_tuple(face, bold, italic, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const std::string& path = symbol      ? files_.symbols[static_cast<std::size_t>(face - 2)]
                              : face == 0 ? (bold ? files_.arabicBold : files_.arabic)
                                          : (bold ? files_.latinBold : files_.latin);
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) throw std::runtime_error("cannot open the font " + path + ": " + TTF_GetError());
    // Neither face has an italic: the slant is drawn by shearing the outlines.
    TTF_SetFontStyle(font, (italic ? TTF_STYLE_ITALIC : 0) | (symbol && bold ? TTF_STYLE_BOLD : 0));
    // Cached fonts stay open, so a returned pointer is valid until the shaper is destroyed, and
    // callers must not close it.
    fonts_.emplace(key, font);
    return font;
}

bool TextShaper::FaceHas(int face, char32_t c) {
    const std::uint64_t key = (static_cast<std::uint64_t>(face) << 32) | c;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    // The regular and bold faces cover the same characters.
    const bool has = TTF_GlyphIsProvided32(Font(face, false, 16), static_cast<Uint32>(c)) != 0;
    glyphs_.emplace(key, has);
    return has;
}

int TextShaper::SymbolFor(char32_t c, bool arabicFont) {
    // -1 keeps the character in the piece's own font: either that font has it, or no symbol font
    // does and the missing glyph shows. Otherwise the first symbol font with it wins, and the
    // index plus 2 is its face.
    if (FaceHas(arabicFont ? 0 : 1, c)) return -1;
    for (int i = 0; i < static_cast<int>(files_.symbols.size()); ++i) {
        if (FaceHas(2 + i, c)) return i;
    }
    return -1;
}

std::vector<ShapedPiece> TextShaper::Pieces(std::u32string_view line, bool rightToLeft) {
    return VisualPieces(line, rightToLeft, [this](char32_t c) { return ArabicHas(c); },
                        [this](char32_t c, bool arabic) { return SymbolFor(c, arabic); });
}

std::u32string TextShaper::MissingGlyphs(std::u32string_view text) {
    std::u32string missing;
    // Pieces have already been moved to a symbol font where one has the character, so a gap found
    // here is one no fallback filled. Repeats are listed once, in the order the pieces are walked.
    for (const auto& piece : Pieces(text, true)) {
        for (char32_t c : piece.text) {
            if (!DrawnAlone(c) || FaceHas(FaceOf(piece), c)) continue;
            if (missing.find(c) == std::u32string::npos) missing.push_back(c);
        }
    }
    return missing;
}

float TextShaper::Measure(std::u32string_view line, float size, LineStyle style) {
    // Written as a negation so that NaN is refused along with zero and negative sizes.
    if (line.empty() || !(size > 0)) return 0.0f;
    const bool bold = style.bold, rightToLeft = style.rightToLeft;
    // Fonts are opened at whole sizes and the result is scaled at the end, so nearby sizes share
    // one cached width: 20.4 measures at 20, and a width of 100 there returns 102.
    int whole = std::max(1, static_cast<int>(std::lround(size)));
    std::string key = LineKey(line, whole, style);
    auto it = widths_.find(key);
    if (it == widths_.end()) {
        int total = 0;
        for (const auto& piece : Pieces(line, rightToLeft)) {
            TTF_Font* font = Font(FaceOf(piece), bold, whole);
            TTF_SetFontDirection(font, piece.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
            TTF_SetFontScriptName(font, ScriptOf(piece));
            int w = 0, h = 0;
            if (TTF_SizeUTF8(font, UI::TextLayout::EncodeUtf8(piece.text).c_str(), &w, &h) == 0) total += w;
        }
        it = widths_.emplace(std::move(key), static_cast<float>(total)).first;
    }
    return it->second * size / static_cast<float>(whole);
}

TextShaper::Line TextShaper::Rasterize(std::u32string_view line, int pixelSize, LineStyle style) {
    return Rasterize(line, pixelSize, {LineSpan{.pixelSize = pixelSize, .bold = style.bold}}, style.rightToLeft);
}

namespace {

// One shaped stretch of a line, in drawing order.
struct Cut {
    std::u32string text;
    bool rightToLeft;
    bool arabicFont;
    int symbolFont;
    const LineSpan* span;
};

// Whether the letters on both sides of a cut would join: the Arabic joining
// types (ICU) of the one before and the one after.
bool JoinsAcross(char32_t before, char32_t after) {
    // The letter before must be able to join forward and the one after backward: beh then alef
    // joins, but alef then beh does not, as alef joins only to the letter before it.
    const auto left = u_getIntPropertyValue(static_cast<UChar32>(before), UCHAR_JOINING_TYPE);
    const auto right = u_getIntPropertyValue(static_cast<UChar32>(after), UCHAR_JOINING_TYPE);
    return (left == U_JT_DUAL_JOINING || left == U_JT_JOIN_CAUSING) &&
           (right == U_JT_DUAL_JOINING || right == U_JT_RIGHT_JOINING || right == U_JT_JOIN_CAUSING);
}

// The pieces cut where the spans change, each cut in drawing order. Letters
// joined across a cut keep their joining forms through a zero-width joiner on
// both sides, which takes no room.
std::vector<Cut> CutBySpans(std::u32string_view line, const std::vector<ShapedPiece>& pieces,
                            const std::vector<LineSpan>& spans) {
    constexpr char32_t kJoiner = 0x200D;
    auto spanAt = [&](std::size_t i) {
        // Needs a non-empty list sorted by `begin`: it finds the first span starting after `i` and
        // steps back one. With spans at 0 and 5, position 4 gets the first and 5 the second; a
        // position before the first span gets the first.
        auto it = std::upper_bound(spans.begin(), spans.end(), i,
                                   [](std::size_t at, const LineSpan& span) { return at < span.begin; });
        return it == spans.begin() ? &spans.front() : &*(it - 1);
    };
    std::vector<Cut> out;
    for (const auto& piece : pieces) {
        std::vector<Cut> cuts;  // logical order
        for (std::size_t k = 0; k < piece.text.size(); ++k) {
            const LineSpan* span = spanAt(piece.begin + k);
            // A mark or joiner stays with its letter, drawn as the letter is: shaped
            // alone it would stand on a dotted circle.
            if (k > 0 && BindsToNeighbours(piece.text[k])) span = cuts.back().span;
            // Spans are compared by address, so two neighbours of equal style still make a cut.
            if (k > 0 && cuts.back().span != span) {
                const bool join = JoinsAcross(line[piece.begin + k - 1], line[piece.begin + k]);
                if (join) cuts.back().text.push_back(kJoiner);
                cuts.push_back({join ? std::u32string(1, kJoiner) : std::u32string(), piece.rightToLeft,
                                piece.arabicFont, piece.symbolFont, span});
            } else if (k == 0) {
                cuts.push_back({{}, piece.rightToLeft, piece.arabicFont, piece.symbolFont, span});
            }
            cuts.back().text.push_back(piece.text[k]);
        }
        // Pieces come in drawing order but their text is logical, so the later cuts of a
        // right-to-left piece go first.
        if (piece.rightToLeft) std::reverse(cuts.begin(), cuts.end());
        for (auto& cut : cuts) out.push_back(std::move(cut));
    }
    return out;
}

// Lays `src` (coverage in alpha) over `dst` at (x, y) in the colour `rgba`:
// the "over" rule on straight alpha, so edges keep their colour over a clear
// background and over a neighbour's overhang alike.
void Composite(SDL_Surface* dst, SDL_Surface* given, int x, int y, std::uint32_t rgba) {
    // ARGB8888 is needed because the loop reads alpha from the top byte. `dst` must have that
    // format too and be locked by the caller.
    SDL_Surface* converted = given->format->format == SDL_PIXELFORMAT_ARGB8888
                                 ? nullptr
                                 : SDL_ConvertSurfaceFormat(given, SDL_PIXELFORMAT_ARGB8888, 0);
    if (given->format->format != SDL_PIXELFORMAT_ARGB8888 && !converted) return;
    SDL_Surface* src = converted ? converted : given;
    const Uint32 cr = (rgba >> 24) & 0xFF, cg = (rgba >> 16) & 0xFF, cb = (rgba >> 8) & 0xFF, ca = rgba & 0xFF;
    SDL_LockSurface(src);
    // Clips to the destination, so a negative x or an overhang past the edge writes nothing
    // outside it.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(dst->w, x + src->w), y1 = std::min(dst->h, y + src->h);
    for (int row = y0; row < y1; ++row) {
        const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) +
                                                         static_cast<std::ptrdiff_t>(row - y) * src->pitch);
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) +
                                              static_cast<std::ptrdiff_t>(row) * dst->pitch);
        for (int col = x0; col < x1; ++col) {
            // The rounded product of coverage and the colour's alpha. Skipping 0 also keeps `oa`
            // above zero for the division in `mix`.
            const Uint32 sa = ((in[col - x] >> 24) * ca + 127) / 255;
            if (sa == 0) continue;
            const Uint32 d = out[col];
            const Uint32 da = d >> 24;
            // Coverage 128 of opaque white over opaque black: keep is 255 * 127 = 32385 and oa is
            // 32640 + 32385 = 65025, so alpha is 255 and each channel 128. The sums reach at most
            // about 255 cubed, well within 32 bits.
            const Uint32 keep = da * (255 - sa);  // what shows of the destination, times 255
            const Uint32 oa = sa * 255 + keep;    // the result's alpha, times 255
            auto mix = [&](Uint32 s, Uint32 dc) { return (s * sa * 255 + dc * keep + oa / 2) / oa; };
            const Uint32 r = mix(cr, (d >> 16) & 0xFF), g = mix(cg, (d >> 8) & 0xFF), b = mix(cb, d & 0xFF);
            out[col] = (((oa + 127) / 255) << 24) | (r << 16) | (g << 8) | b;
        }
    }
    SDL_UnlockSurface(src);
    SDL_FreeSurface(converted);
}

}  // namespace

std::string TextShaper::LineKey(std::u32string_view line, int pixelSize, const std::vector<LineSpan>& spans,
                                bool rightToLeft) {
    std::string key = LineKey(line, pixelSize, {.rightToLeft = rightToLeft});
    for (const auto& span : spans) {
        key += '\x1E';
        key += std::to_string(span.begin) + ':' + std::to_string(span.pixelSize) + (span.bold ? 'b' : 'r') +
               (span.italic ? 'i' : 'u') + std::to_string(span.rgba);
    }
    return key;
}

TextShaper::Line TextShaper::Rasterize(std::u32string_view line, int pixelSize, const std::vector<LineSpan>& spans,
                                       bool rightToLeft) {
    pixelSize = std::clamp(pixelSize, 1, 1000);
    Line out;
    if (spans.empty()) return out;
    struct Drawn {
        SDL_Surface* surface;
        int advance;
        int ascent;
        std::uint32_t rgba;
    };
    std::vector<Drawn> drawn;
    // Two passes are needed: the shared baseline and the full width are known only after the cuts
    // are measured. The surfaces in `drawn` are owned here until the loop that frees them.
    int ascent = 0, descent = 0, width = 0, extent = 0;
    int baseAscent = 0, baseDescent = 0;
    bool arabicSeen = false, latinSeen = false;
    auto pieces = Pieces(line, rightToLeft);
    for (const auto& cut : CutBySpans(line, pieces, spans)) {
        const int size = std::clamp(cut.span->pixelSize, 1, 1000);
        const ShapedPiece kind{{}, 0, cut.rightToLeft, cut.arabicFont, cut.symbolFont};
        TTF_Font* font = Font(FaceOf(kind), cut.span->bold, size, cut.span->italic);
        TTF_SetFontDirection(font, cut.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(font, ScriptOf(kind));
        std::string utf8 = UI::TextLayout::EncodeUtf8(cut.text);
        int advance = 0, h = 0;
        TTF_SizeUTF8(font, utf8.c_str(), &advance, &h);
        // Drawn in white, leaving coverage in alpha for Composite to colour. A null result leaves
        // a gap of the cut's advance.
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
        ascent = std::max(ascent, TTF_FontAscent(font));
        descent = std::max(descent, -TTF_FontDescent(font));
        // Cuts in other sizes do not touch the base metrics, so an enlarged word leaves them as
        // they were.
        if (size == pixelSize) {
            baseAscent = std::max(baseAscent, TTF_FontAscent(font));
            baseDescent = std::max(baseDescent, -TTF_FontDescent(font));
        }
        if (cut.symbolFont < 0) (cut.arabicFont ? arabicSeen : latinSeen) = true;
        // A surface may reach past its advance: advances 30 and 20 with a last surface 24 wide
        // give a width of 50 and an extent of 54.
        extent = std::max(extent, width + (s ? s->w : 0));
        drawn.push_back({s, advance, TTF_FontAscent(font), cut.span->rgba});
        width += advance;
    }
    if (baseAscent == 0 && baseDescent == 0) {
        // Nothing in the line's own size: its fonts at that size place it.
        for (bool arabic : {true, false}) {
            if (!(arabic ? arabicSeen : latinSeen)) continue;
            TTF_Font* font = Font(arabic ? 0 : 1, spans.front().bold, pixelSize);
            baseAscent = std::max(baseAscent, TTF_FontAscent(font));
            baseDescent = std::max(baseDescent, -TTF_FontDescent(font));
        }
    }
    out.width = width;
    out.height = ascent + descent;
    out.ascent = ascent;
    out.baseAscent = baseAscent;
    out.baseDescent = baseDescent;
    extent = std::max(extent, width);
    if (extent > 0 && out.height > 0) {
        out.surface = SDL_CreateRGBSurfaceWithFormat(0, extent, out.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (out.surface) {
            // The clear background is white, not black, so that SDL's blending leaves edge pixels
            // white at partial alpha.
            SDL_FillRect(out.surface, nullptr, SDL_MapRGBA(out.surface->format, 255, 255, 255, 0));
            // White lines (every plain one) take SDL's blit: over the clear white
            // surface it gives what the "over" rule gives, faster.
            const bool white = std::all_of(drawn.begin(), drawn.end(), [](const Drawn& d) { return d.rgba == 0xFFFFFFFFu; });
            int x = 0;
            for (const auto& d : drawn) {
                if (d.surface && white) {
                    SDL_SetSurfaceBlendMode(d.surface, SDL_BLENDMODE_BLEND);
                    // Aligns the baselines: with a line ascent of 30, a cut whose ascent is 18
                    // starts 12 rows down.
                    SDL_Rect at{x, ascent - d.ascent, d.surface->w, d.surface->h};
                    SDL_BlitSurface(d.surface, nullptr, out.surface, &at);
                } else if (d.surface) {
                    SDL_LockSurface(out.surface);
                    Composite(out.surface, d.surface, x, ascent - d.ascent, d.rgba);
                    SDL_UnlockSurface(out.surface);
                }
                x += d.advance;
            }
        }
    }
    for (auto& d : drawn) SDL_FreeSurface(d.surface);
    if (widths_.size() > 20000) widths_.clear();  // a bound for long sessions of changing texts
    return out;
}

}  // namespace Palquin::Platform::Render
