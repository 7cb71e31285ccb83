#include "Platform/UI/TextLayout.h"

#include "Platform/Text/Ascii.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace Palquin::Platform::UI::TextLayout {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one sequence at `i`, advancing it; rejects overlongs, surrogates and
// values past U+10FFFF so that a bad byte costs exactly one replacement.
char32_t DecodeOne(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k <= extra; ++k) {
        if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += extra + 1;
    return cp;
}

bool IsLineBreak(char32_t c) { return c == U'\n' || c == U'\r'; }
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x00A0 || c == 0x3000; }

struct TagInfo {
    std::string_view name;
    int glyphs;  // glyphs the tag stands for (a sprite is one)
};
constexpr std::array<TagInfo, 30> kTags{{
    {"b", 0},         {"i", 0},       {"u", 0},         {"s", 0},       {"color", 0},
    {"size", 0},      {"alpha", 0},   {"mark", 0},      {"sup", 0},     {"sub", 0},
    {"font", 0},      {"align", 0},   {"link", 0},      {"nobr", 0},    {"style", 0},
    {"lowercase", 0}, {"uppercase", 0}, {"smallcaps", 0}, {"cspace", 0}, {"mspace", 0},
    {"voffset", 0},   {"line-height", 0}, {"indent", 0}, {"margin", 0},  {"width", 0},
    {"rotate", 0},    {"gradient", 0}, {"material", 0}, {"pos", 0},     {"sprite", 1},
}};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = Text::AsciiLower(c);
    return out;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) out.push_back(DecodeOne(text, i));
    return out;
}

std::string EncodeUtf8(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t c : codePoints) {
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::size_t CodePointCount(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++n) DecodeOne(text, i);
    return n;
}

std::size_t Utf16Length(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size();) n += DecodeOne(text, i) >= 0x10000 ? 2 : 1;
    return n;
}

std::string TruncateCodePoints(std::string_view text, std::size_t maxCodePoints) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < maxCodePoints && i < text.size(); ++n) DecodeOne(text, i);
    return std::string(text.substr(0, i));
}

std::string TruncateUtf16(std::string_view text, std::size_t maxUnits) {
    std::size_t i = 0;
    std::size_t units = 0;
    while (i < text.size()) {
        std::size_t next = i;
        const char32_t c = DecodeOne(text, next);
        if (units + Utf16Units(c) > maxUnits) break;
        units += Utf16Units(c);
        i = next;
    }
    return std::string(text.substr(0, i));
}

namespace {

// One known tag as the scanner found it.
struct Tag {
    std::string name;  // lower case
    std::string_view value;  // after '=', blanks and quotes removed
    bool closing = false;
};

std::string_view TrimValue(std::string_view v) {
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    return v;
}

// Walks a rich text: `onText` gets the shown text piece by piece (a <br> as a
// line feed, a sprite as U+FFFC, the inside of <noparse> as it stands), `onTag`
// every other known tag. Unknown tags and a lone '<' are text.
// Where `needle` (lower case) starts in `text` at or after `from`, in any letter
// case; npos when nowhere. Copies nothing.
std::size_t FindCaseless(std::string_view text, std::size_t from, std::string_view needle) {
    for (std::size_t k = text.find(needle.front(), from); k != std::string_view::npos; k = text.find(needle.front(), k + 1)) {
        if (text.size() - k < needle.size()) return std::string_view::npos;
        std::size_t m = 1;
        while (m < needle.size() && Text::AsciiLower(text[k + m]) == needle[m]) ++m;
        if (m == needle.size()) return k;
    }
    return std::string_view::npos;
}

// The longest tag name looked at: every known one is shorter.
constexpr std::size_t kLongestTagName = 16;

template <class OnText, class OnTag>
void ScanRichText(std::string_view text, OnText&& onText, OnTag&& onTag) {
    std::size_t i = 0;
    // The first '>' after the last '<' looked at: every '<' before it finds the same
    // one, so the search is made once for all of them (no second pass over the text).
    std::size_t knownClose = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            std::size_t next = text.find('<', i);
            if (next == std::string_view::npos) next = text.size();
            onText(text.substr(i, next - i));
            i = next;
            continue;
        }
        if (knownClose <= i) knownClose = text.find('>', i + 1);
        const auto close = knownClose;
        if (close == std::string_view::npos) {
            onText(text.substr(i));
            break;
        }
        std::string_view body = text.substr(i + 1, close - i - 1);
        bool closing = !body.empty() && body.front() == '/';
        if (closing) body.remove_prefix(1);
        // Only the start of the body can name a tag.
        auto nameEnd = body.substr(0, kLongestTagName + 1).find_first_of("= ");
        if (nameEnd == std::string_view::npos) nameEnd = std::min(body.size(), kLongestTagName + 1);
        std::string name = nameEnd > kLongestTagName ? std::string() : Lower(body.substr(0, nameEnd));
        if (name == "noparse" && !closing) {
            constexpr std::string_view endTag = "</noparse>";
            const auto end = FindCaseless(text, close + 1, endTag);
            if (end == std::string_view::npos) {
                onText(text.substr(close + 1));
                break;
            }
            onText(text.substr(close + 1, end - close - 1));
            i = end + endTag.size();
            continue;
        }
        if (name == "br" && !closing) {
            onText("\n");
            i = close + 1;
            continue;
        }
        auto tag = std::find_if(kTags.begin(), kTags.end(),
                                [&](const TagInfo& t) { return t.name == name; });
        if (tag == kTags.end() || name.empty()) {
            onText(text.substr(i, 1));  // not markup: shown as typed
            ++i;
            continue;
        }
        if (tag->glyphs > 0) {
            // A sprite stands for one picture glyph; U+FFFC keeps its place.
            if (!closing) onText("\xEF\xBF\xBC");
        } else {
            std::string_view value;
            if (nameEnd < body.size() && body[nameEnd] == '=') value = TrimValue(body.substr(nameEnd + 1));
            onTag(Tag{std::move(name), value, closing});
        }
        i = close + 1;
    }
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = Text::AsciiLower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A font size as "<size>" writes it: 40 (or 40px) as it stands, +4 or -4 from
// the size around it, 150% or 1.5em of the label's size.
std::optional<float> ParseSize(std::string_view value, float around, float label) {
    if (value.empty()) return std::nullopt;
    enum { Absolute, Relative, Percent, Em } kind = Absolute;
    if (value.size() > 2 && Lower(value.substr(value.size() - 2)) == "px") value.remove_suffix(2);
    else if (value.size() > 2 && Lower(value.substr(value.size() - 2)) == "em") kind = Em, value.remove_suffix(2);
    else if (value.size() > 1 && value.back() == '%') kind = Percent, value.remove_suffix(1);
    bool sign = value.front() == '+' || value.front() == '-';
    if (sign && kind == Absolute) kind = Relative;
    std::string number(value);
    if (number.empty() || number.find_first_not_of("+-0123456789.") != std::string::npos) return std::nullopt;
    char* end = nullptr;
    float n = std::strtof(number.c_str(), &end);
    if (end != number.c_str() + number.size() || !std::isfinite(n)) return std::nullopt;
    float size = kind == Absolute ? n : kind == Relative ? around + n : kind == Percent ? label * n / 100 : label * n;
    return std::clamp(size, 0.0f, 10000.0f);
}

}  // namespace

std::string StripRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    ScanRichText(text, [&](std::string_view shown) { out.append(shown); }, [](const Tag&) {});
    return out;
}

namespace {
std::vector<std::pair<std::string, Color>>& AppColorNames() {
    static std::vector<std::pair<std::string, Color>> names;
    return names;
}
}  // namespace

void SetColorNames(std::vector<std::pair<std::string, Color>> names) {
    for (auto& [name, color] : names) name = Lower(name);
    AppColorNames() = std::move(names);
}

std::optional<Color> ParseColor(std::string_view value) {
    value = TrimValue(value);
    if (!value.empty() && value.front() == '#') {
        std::string_view hex = value.substr(1);
        if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
        bool pairs = hex.size() >= 6;
        std::size_t count = pairs ? hex.size() / 2 : hex.size();
        float channel[4] = {1, 1, 1, 1};
        for (std::size_t k = 0; k < count; ++k) {
            int hi = HexDigit(hex[pairs ? 2 * k : k]);
            int lo = HexDigit(hex[pairs ? 2 * k + 1 : k]);
            if (hi < 0 || lo < 0) return std::nullopt;
            channel[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color{channel[0], channel[1], channel[2], channel[3]};
    }
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr Named kNames[] = {
        {"red", Color::red()},
        {"green", Color::green()},
        {"blue", Color::blue()},
        {"yellow", Color::yellow()},
        {"white", Color::white()},
        {"black", Color::black()},
        {"grey", Color::gray()},
        {"gray", Color::gray()},
        {"orange", {1, 128 / 255.0f, 0, 1}},
        {"purple", {160 / 255.0f, 32 / 255.0f, 240 / 255.0f, 1}},
        {"lightblue", {173 / 255.0f, 216 / 255.0f, 230 / 255.0f, 1}},
    };
    std::string name = Lower(value);
    for (const auto& [appName, color] : AppColorNames()) {
        if (appName == name) return color;
    }
    for (const auto& n : kNames) {
        if (n.name == name) return n.color;
    }
    return std::nullopt;
}

RichText ParseRichText(std::string_view text, float fontSize) {
    // The shown text is gathered as UTF-8 and decoded once, so a broken
    // sequence decodes exactly as StripRichText's output does.
    std::string shown;
    struct Change {
        std::size_t byte;
        RunStyle style;
    };
    std::vector<Change> changes;
    RunStyle current;
    current.fontSize = fontSize;
    std::vector<std::optional<Color>> colors;
    std::vector<float> sizes;
    int bold = 0, italic = 0;
    auto restyle = [&] {
        RunStyle next = current;
        next.color = colors.empty() ? std::nullopt : colors.back();
        next.fontSize = sizes.empty() ? fontSize : sizes.back();
        next.bold = bold > 0;
        next.italic = italic > 0;
        current = next;
    };
    changes.push_back({0, current});
    ScanRichText(
        text,
        [&](std::string_view piece) {
            if (piece.empty()) return;
            if (changes.back().byte == shown.size()) {
                changes.back().style = current;
            } else if (!(changes.back().style == current)) {
                changes.push_back({shown.size(), current});
            }
            shown.append(piece);
        },
        [&](const Tag& tag) {
            if (tag.name == "color") {
                if (tag.closing) {
                    if (!colors.empty()) colors.pop_back();
                } else {
                    // A colour that does not read keeps the one around it, so its closing tag still pairs.
                    auto color = ParseColor(tag.value);
                    colors.push_back(color ? color : (colors.empty() ? std::nullopt : colors.back()));
                }
            } else if (tag.name == "size") {
                if (tag.closing) {
                    if (!sizes.empty()) sizes.pop_back();
                } else {
                    float around = sizes.empty() ? fontSize : sizes.back();
                    sizes.push_back(ParseSize(tag.value, around, fontSize).value_or(around));
                }
            } else if (tag.name == "b") {
                bold = tag.closing ? std::max(0, bold - 1) : bold + 1;
            } else if (tag.name == "i") {
                italic = tag.closing ? std::max(0, italic - 1) : italic + 1;
            }
            restyle();
        });
    RichText out;
    out.text = DecodeUtf8(shown);
    if (out.text.empty()) return out;
    // Byte offsets to code points: a change takes effect at the first code
    // point that starts at or after it.
    std::vector<std::size_t> starts;
    starts.reserve(out.text.size());
    for (std::size_t i = 0; i < shown.size();) {
        starts.push_back(i);
        DecodeOne(shown, i);
    }
    for (const auto& change : changes) {
        auto cp = static_cast<std::size_t>(std::lower_bound(starts.begin(), starts.end(), change.byte) - starts.begin());
        if (cp >= out.text.size()) break;
        if (!out.runs.empty() && out.runs.back().begin == cp) {
            out.runs.back().style = change.style;
        } else {
            out.runs.push_back({cp, change.style});
        }
        if (out.runs.size() >= 2 && out.runs[out.runs.size() - 2].style == out.runs.back().style) out.runs.pop_back();
    }
    return out;
}

bool IsZeroWidth(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) ||  // combining diacritics
           (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||  // Arabic harakat, superscript alef
           (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E4) ||
           c == 0x06E7 || c == 0x06E8 || (c >= 0x06EA && c <= 0x06ED) ||
           (c >= 0x200B && c <= 0x200F) ||  // ZWSP, ZWNJ, ZWJ, LRM, RLM
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF ||
           (c >= 0xFE00 && c <= 0xFE0F);  // variation selectors
}

namespace {

Measurer& measurer() {
    static Measurer m;
    return m;
}

std::size_t VisibleCount(std::u32string_view s) {
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char32_t c) { return !IsZeroWidth(c); }));
}

float PlainWidth(std::u32string_view line, const Style& style) {
    if (measurer()) return measurer()(line, style);
    return static_cast<float>(VisibleCount(line)) * GlyphAdvance(style);
}

// Widths of stretches of one shown text: each stretch set in its runs' sizes
// and weights, neighbouring runs that differ only in colour or slant measured
// together.
class Widths {
public:
    Widths(std::u32string_view shown, const Style& style, const std::vector<StyledRun>* runs)
        : shown_(shown), style_(style) {
        if (!runs) return;
        for (const auto& run : *runs) {
            bool sameMetrics = !parts_.empty() && parts_.back().fontSize == run.style.fontSize &&
                               parts_.back().bold == (run.style.bold || style.bold);
            if (!sameMetrics) parts_.push_back({run.begin, run.style.fontSize, run.style.bold || style.bold});
        }
        // Runs in the label's own size and weight throughout measure as plain text.
        if (parts_.size() == 1 && parts_[0].fontSize == style.fontSize && parts_[0].bold == style.bold) parts_.clear();
    }

    // Whether the widths differ from the plain text's.
    bool styled() const { return !parts_.empty(); }

    // `part` is a view into the shown text.
    float operator()(std::u32string_view part) const {
        if (parts_.empty()) return PlainWidth(part, style_);
        const auto from = static_cast<std::size_t>(part.data() - shown_.data());
        const auto to = from + part.size();
        float total = 0;
        // From the part holding `from` on, so a text of many runs costs its few parts here.
        auto first = std::upper_bound(parts_.begin(), parts_.end(), from,
                                      [](std::size_t at, const Part& p) { return at < p.begin; });
        const auto start = static_cast<std::size_t>(first == parts_.begin() ? 0 : first - parts_.begin() - 1);
        for (std::size_t k = start; k < parts_.size() && parts_[k].begin < to; ++k) {
            std::size_t b = std::max(from, parts_[k].begin);
            std::size_t e = std::min(to, k + 1 < parts_.size() ? parts_[k + 1].begin : shown_.size());
            if (b >= e) continue;
            Style style = style_;
            style.fontSize = parts_[k].fontSize;
            style.bold = parts_[k].bold;
            total += PlainWidth(shown_.substr(b, e - b), style);
        }
        return total;
    }

private:
    struct Part {
        std::size_t begin;
        float fontSize;
        bool bold;
    };
    std::u32string_view shown_;
    const Style& style_;
    std::vector<Part> parts_;
};

// The end of the first `glyphs` visible glyphs of `line` (the zero-width marks
// right after them belong to them); the line's size when it has fewer. Looks
// at no more of the line than that.
std::size_t PrefixEnd(std::u32string_view line, std::size_t glyphs) {
    std::size_t end = 0;
    for (std::size_t seen = 0; end < line.size(); ++end) {
        if (!IsZeroWidth(line[end])) {
            if (seen == glyphs) break;
            ++seen;
        }
    }
    return end;
}

// The most visible glyphs of `line` that fit in `width` (at least one), or all
// of them (`whole`). Prefix widths grow with their length, so the search doubles
// from `guess` until a prefix no longer fits and then halves: no prefix measured
// is longer than about twice the answer, whatever the rest of the line holds.
std::size_t MeasuredFit(std::u32string_view line, float width, const Widths& widthOf, std::size_t guess,
                        bool& whole) {
    whole = false;
    auto fits = [&](std::size_t end) { return widthOf(line.substr(0, end)) <= width + 1e-3f; };
    std::size_t lo = 0;  // glyphs known to fit
    std::size_t hi = 0;  // glyphs known not to fit; 0 while unknown
    for (std::size_t glyphs = std::max<std::size_t>(1, guess);; glyphs *= 2) {
        const std::size_t end = PrefixEnd(line, glyphs);
        if (fits(end)) {
            if (end == line.size()) {
                whole = true;
                return glyphs;
            }
            lo = glyphs;
        } else {
            hi = glyphs;
            break;
        }
    }
    while (lo + 1 < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (fits(PrefixEnd(line, mid))) lo = mid;
        else hi = mid;
    }
    return std::max<std::size_t>(1, lo);
}

// Wraps one line (a view into the shown text) into `out`, at most up to
// `maxLines` lines in all; without measured widths the model's fixed advance
// gives `maxGlyphs` a line. Each wrapped line costs about its own length.
void WrapLine(std::u32string_view line, std::size_t maxGlyphs, float width, const Widths& widthOf, bool measured,
              std::size_t maxLines, std::vector<std::u32string_view>& out) {
    while (out.size() < maxLines) {
        // Find the cut: the position after the glyphs that fit.
        std::size_t cut = 0;
        if (measured) {
            bool whole = false;
            const std::size_t fit = MeasuredFit(line, width, widthOf, maxGlyphs, whole);
            if (whole) {
                out.push_back(line);
                return;
            }
            cut = PrefixEnd(line, fit);
        } else {
            cut = PrefixEnd(line, maxGlyphs);
            if (cut == line.size()) {
                out.push_back(line);
                return;
            }
        }
        // Prefer the last space at or before the cut; a space right at the cut
        // simply becomes the break.
        std::size_t space = std::u32string_view::npos;
        for (std::size_t k = cut + 1; k-- > 0;) {
            if (k < line.size() && IsSpace(line[k])) {
                space = k;
                break;
            }
        }
        std::size_t end = cut;
        std::size_t next = cut;
        if (space != std::u32string_view::npos && space > 0) {
            end = space;
            next = space;
            while (end > 0 && IsSpace(line[end - 1])) --end;
            if (end == 0) end = space, next = space;  // only spaces before: cut there
        }
        while (next < line.size() && IsSpace(line[next])) ++next;  // spaces at a break vanish
        out.push_back(line.substr(0, end));
        line = line.substr(next);
        if (line.empty()) return;
    }
}

std::vector<std::u32string_view> BreakViews(std::u32string_view shown, float width, const Style& style,
                                            const Widths& widthOf, std::size_t maxLines = SIZE_MAX) {
    std::vector<std::u32string_view> lines;
    if (shown.empty()) return lines;
    float advance = GlyphAdvance(style);
    bool wrap = style.wordWrap && width > 0.0f && advance > 0.0f;
    // At least one glyph per line, so a narrow box still makes progress.
    std::size_t maxGlyphs = wrap ? std::max<std::size_t>(1, static_cast<std::size_t>(width / advance + 1e-4f)) : 0;
    const bool measured = HasMeasurer() || widthOf.styled();
    std::u32string_view rest(shown);
    while (lines.size() < maxLines) {
        std::size_t brk = 0;
        while (brk < rest.size() && !IsLineBreak(rest[brk])) ++brk;
        std::u32string_view line = rest.substr(0, brk);
        if (wrap) {
            WrapLine(line, maxGlyphs, width, widthOf, measured, maxLines, lines);
        } else {
            lines.push_back(line);
        }
        if (brk == rest.size()) break;
        std::size_t skip = (rest[brk] == U'\r' && brk + 1 < rest.size() && rest[brk + 1] == U'\n') ? 2 : 1;
        rest = rest.substr(brk + skip);
    }
    return lines;
}

// The shown text of a label's text and, when rich, its runs.
struct Shown {
    std::u32string text;
    std::vector<StyledRun> runs;
    const std::vector<StyledRun>* Runs() const { return runs.empty() ? nullptr : &runs; }
};
Shown Show(std::string_view text, const Style& style) {
    if (!style.richText) return {DecodeUtf8(text), {}};
    RichText rich = ParseRichText(text, style.fontSize);
    return {std::move(rich.text), std::move(rich.runs)};
}

}  // namespace

std::vector<LineRange> BreakLineRanges(std::u32string_view shown, float width, const Style& style,
                                       const std::vector<StyledRun>* runs, std::size_t maxLines) {
    Widths widths(shown, style, runs);
    std::vector<LineRange> out;
    for (auto line : BreakViews(shown, width, style, widths, maxLines)) {
        auto begin = static_cast<std::size_t>(line.data() - shown.data());
        out.push_back({begin, begin + line.size()});
    }
    return out;
}

std::vector<std::u32string> BreakLines(std::string_view text, float width, const Style& style) {
    std::vector<std::u32string> lines;
    if (text.empty()) return lines;
    Shown shown = Show(text, style);
    Widths widths(shown.text, style, shown.Runs());
    for (auto line : BreakViews(shown.text, width, style, widths)) lines.emplace_back(line);
    return lines;
}

void SetMeasurer(Measurer m) { measurer() = std::move(m); }
bool HasMeasurer() { return static_cast<bool>(measurer()); }

float LineWidth(std::u32string_view line, const Style& style) { return PlainWidth(line, style); }

float GlyphAdvance(const Style& style) { return std::max(0.0f, style.fontSize) * kAdvancePerFontSize; }

float LineHeight(const Style& style) { return std::max(0.0f, style.fontSize) * kLineHeightPerFontSize; }

float PreferredWidth(std::string_view text, const Style& style) {
    if (text.empty()) return 0.0f;
    Style unwrapped = style;
    unwrapped.wordWrap = false;
    Shown shown = Show(text, style);
    Widths widths(shown.text, style, shown.Runs());
    float widest = 0;
    for (auto line : BreakViews(shown.text, 0.0f, unwrapped, widths)) widest = std::max(widest, widths(line));
    return widest;
}

float PreferredHeight(std::string_view text, float width, const Style& style) {
    auto count = BreakLines(text, width, style).size();
    if (count == 0) return 0.0f;
    return static_cast<float>(count) * LineHeight(style) +
           static_cast<float>(count - 1) * style.lineSpacing * std::max(0.0f, style.fontSize);
}

}  // namespace Palquin::Platform::UI::TextLayout
