#pragma once

// The deterministic text model shared by every label and input field.
//
//   TextLayout::PreferredHeight("salam donya", 80.0f, 20.0f, {});  // 2 lines * 24 = 48
//
// Without a window there is no font rasteriser, so measuring is a model: every
// visible glyph advances `kAdvancePerFontSize` times the font size (a desktop
// window installs its shaper with `SetMeasurer`, so wrapping and preferred
// widths then match what it draws), a line is `kLineHeightPerFontSize` times the font size
// high, lines break at line feeds (CR, LF, CR LF) and, when wrapping, at the
// last space that fits; a word wider than the line is cut between code points.
// Combining marks, joiners and direction marks take no room.
//
// Text is UTF-8. Invalid bytes decode to U+FFFD, one per bad byte, so a broken
// server string measures and shows instead of failing. Rich-text tags are
// removed before measuring only when the caller says the text is rich; then
// the stretches set in another size or weight ("<size=N>", "<b>") are measured
// in it, while colours and slants change nothing of the layout.
//
//   auto rich = TextLayout::ParseRichText("a <color=green>12</color>", 36);
//   // rich.text == U"a 12"; rich.runs: {0, plain}, {2, green}
//
// Pure functions, any thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <optional>
#include <utility>
#include <vector>

#include "Platform/UI/Geometry.h"

namespace Palquin::Platform::UI::TextLayout {

inline constexpr float kAdvancePerFontSize = 0.5f;
inline constexpr float kLineHeightPerFontSize = 1.2f;

std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view codePoints);

std::size_t CodePointCount(std::string_view text);
// Length in UTF-16 code units, as platforms that count in UTF-16 report it.
std::size_t Utf16Length(std::string_view text);
// The first `maxCodePoints` code points; never splits a multi-byte sequence.
std::string TruncateCodePoints(std::string_view text, std::size_t maxCodePoints);
// UTF-16 code units of one code point: 2 beyond the basic plane (most emoji), else 1.
inline std::size_t Utf16Units(char32_t c) { return c > 0xFFFF ? 2 : 1; }
// The longest start of the text within `maxUnits` UTF-16 code units; never
// splits a code point (one that would need its second unit is left out).
std::string TruncateUtf16(std::string_view text, std::size_t maxUnits);

// The text a reader sees: markup tags removed, <br> as a line feed, the inside
// of <noparse> kept literally. Unknown tags and lone '<' stay as written.
std::string StripRichText(std::string_view text);

// How a stretch of rich text is drawn.
struct RunStyle {
    std::optional<Color> color;  // none: the label's own colour
    bool bold = false;
    bool italic = false;
    float fontSize = 0;  // in the label's units
    bool operator==(const RunStyle&) const = default;
};
// A stretch starting at `begin` (a code point of the shown text) and going on
// to the next run's start.
struct StyledRun {
    std::size_t begin = 0;
    RunStyle style;
    bool operator==(const StyledRun&) const = default;
};
struct RichText {
    std::u32string text;           // what StripRichText shows, decoded
    std::vector<StyledRun> runs;   // in order, the first at 0; none for an empty text
};
// The shown text of a rich text and how each stretch of it is drawn, with
// `fontSize` for the text outside any "<size>". Tags nest: a closing tag
// restores what its opening one changed; a closing tag with nothing open and a
// value that does not read as a colour or a size change nothing.
RichText ParseRichText(std::string_view text, float fontSize);
// A colour as markup writes it: a name (red, green, blue, yellow, white, black,
// grey, orange, purple, lightblue), #RGB, #RGBA, #RRGGBB or #RRGGBBAA, in
// quotes or not, in any case.
std::optional<Color> ParseColor(std::string_view value);
// The app's own colours for the colour names of markup ("green", "red", ...),
// consulted before the standard ones, so marked-up text keeps the look and
// the contrast of the app's palette. Names compare without regard to case;
// an empty table gives the standard colours back. Main thread only.
void SetColorNames(std::vector<std::pair<std::string, Color>> names);

// True for code points that take no room: combining marks, ZWNJ/ZWJ, bidi marks.
bool IsZeroWidth(char32_t c);

struct Style {
    float fontSize = 14.0f;
    bool richText = false;
    bool wordWrap = true;
    bool bold = false;  // only a measurer's widths depend on it
    // Extra line spacing in font-size units added between lines (0 = none).
    float lineSpacing = 0.0f;
};

// Lines after breaking and wrapping, as code points (zero-width ones kept).
// A width of zero or less disables wrapping: an unsized rectangle is not a
// one-glyph column.
std::vector<std::u32string> BreakLines(std::string_view text, float width, const Style& style);
// The same lines as ranges of a text already shown (markup removed). With
// `runs`, each stretch is measured in its run's size and weight. At most
// `maxLines` lines are made (a box shows no more), so the work stops there.
// Linear in the length of the text laid out.
struct LineRange {
    std::size_t begin = 0, end = 0;
    bool operator==(const LineRange&) const = default;
};
std::vector<LineRange> BreakLineRanges(std::u32string_view shown, float width, const Style& style,
                                       const std::vector<StyledRun>* runs = nullptr,
                                       std::size_t maxLines = SIZE_MAX);

// Width of one line of code points as drawn, in the units of `style.fontSize`.
using Measurer = std::function<float(std::u32string_view line, const Style& style)>;
// Replaces the model's widths (an empty measurer restores the model). Line
// heights stay the model's, so a layout's vertical rhythm never depends on a font.
void SetMeasurer(Measurer measurer);
bool HasMeasurer();
// Width of one line: the measurer's when one is set, else the model's.
float LineWidth(std::u32string_view line, const Style& style);

float GlyphAdvance(const Style& style);
float LineHeight(const Style& style);
// Width of the widest unwrapped line.
float PreferredWidth(std::string_view text, const Style& style);
// Height of all lines wrapped at `width`; an empty text has no line.
float PreferredHeight(std::string_view text, float width, const Style& style);

}  // namespace Palquin::Platform::UI::TextLayout
