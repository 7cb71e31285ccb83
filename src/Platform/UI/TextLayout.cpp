#include "Platform/UI/TextLayout.h"

#include "Platform/Text/Ascii.h"

#include <algorithm>
#include <array>
#include <cctype>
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

std::string StripRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            out.push_back(text[i++]);
            continue;
        }
        auto close = text.find('>', i + 1);
        if (close == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        std::string_view body = text.substr(i + 1, close - i - 1);
        bool closing = !body.empty() && body.front() == '/';
        if (closing) body.remove_prefix(1);
        auto nameEnd = body.find_first_of("= ");
        std::string name = Lower(body.substr(0, nameEnd));
        if (name == "noparse" && !closing) {
            auto end = Lower(text.substr(close + 1)).find("</noparse>");
            if (end == std::string::npos) {
                out.append(text.substr(close + 1));
                break;
            }
            out.append(text.substr(close + 1, end));
            i = close + 1 + end + std::string_view("</noparse>").size();
            continue;
        }
        if (name == "br" && !closing) {
            out.push_back('\n');
            i = close + 1;
            continue;
        }
        auto tag = std::find_if(kTags.begin(), kTags.end(),
                                [&](const TagInfo& t) { return t.name == name; });
        if (tag == kTags.end() || name.empty()) {
            out.push_back(text[i++]);  // not markup: shown as typed
            continue;
        }
        // A sprite stands for one picture glyph; U+FFFC keeps its place.
        if (tag->glyphs > 0 && !closing) out.append("\xEF\xBF\xBC");
        i = close + 1;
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

// The most visible glyphs of `line` that fit in `width` by the measurer
// (at least one); the widths of prefixes grow with their length.
std::size_t MeasuredFit(std::u32string_view line, float width, const Style& style) {
    auto prefix = [&](std::size_t glyphs) {
        std::size_t end = 0;
        for (std::size_t seen = 0; end < line.size(); ++end) {
            if (!IsZeroWidth(line[end])) {
                if (seen == glyphs) break;
                ++seen;
            }
        }
        return line.substr(0, end);
    };
    std::size_t lo = 1, hi = VisibleCount(line);
    while (lo < hi) {
        std::size_t mid = (lo + hi + 1) / 2;
        if (measurer()(prefix(mid), style) <= width + 1e-3f) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return lo;
}

void WrapLine(std::u32string_view line, std::size_t maxGlyphs, float width, const Style& style,
              std::vector<std::u32string>& out) {
    while (true) {
        if (measurer()) {
            if (measurer()(line, style) <= width + 1e-3f) {
                out.emplace_back(line);
                return;
            }
            maxGlyphs = MeasuredFit(line, width, style);
        } else if (VisibleCount(line) <= maxGlyphs) {
            out.emplace_back(line);
            return;
        }
        // Find the cut: the position after `maxGlyphs` visible glyphs (plus the
        // zero-width marks that follow them, which belong to the last glyph).
        std::size_t cut = 0;
        for (std::size_t seen = 0; cut < line.size(); ++cut) {
            if (!IsZeroWidth(line[cut])) {
                if (seen == maxGlyphs) break;
                ++seen;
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
        out.emplace_back(line.substr(0, end));
        line = line.substr(next);
        if (line.empty()) return;
    }
}

}  // namespace

std::vector<std::u32string> BreakLines(std::string_view text, float width, const Style& style) {
    std::vector<std::u32string> lines;
    if (text.empty()) return lines;
    std::u32string cps = DecodeUtf8(style.richText ? StripRichText(text) : std::string(text));
    float advance = GlyphAdvance(style);
    bool wrap = style.wordWrap && width > 0.0f && advance > 0.0f;
    // At least one glyph per line, so a narrow box still makes progress.
    std::size_t maxGlyphs = wrap ? std::max<std::size_t>(1, static_cast<std::size_t>(width / advance + 1e-4f)) : 0;
    std::u32string_view rest(cps);
    while (true) {
        std::size_t brk = 0;
        while (brk < rest.size() && !IsLineBreak(rest[brk])) ++brk;
        std::u32string_view line = rest.substr(0, brk);
        if (wrap) {
            WrapLine(line, maxGlyphs, width, style, lines);
        } else {
            lines.emplace_back(line);
        }
        if (brk == rest.size()) break;
        std::size_t skip = (rest[brk] == U'\r' && brk + 1 < rest.size() && rest[brk + 1] == U'\n') ? 2 : 1;
        rest = rest.substr(brk + skip);
    }
    return lines;
}

void SetMeasurer(Measurer m) { measurer() = std::move(m); }
bool HasMeasurer() { return static_cast<bool>(measurer()); }

float LineWidth(std::u32string_view line, const Style& style) {
    if (measurer()) return measurer()(line, style);
    return static_cast<float>(VisibleCount(line)) * GlyphAdvance(style);
}

float GlyphAdvance(const Style& style) { return std::max(0.0f, style.fontSize) * kAdvancePerFontSize; }

float LineHeight(const Style& style) { return std::max(0.0f, style.fontSize) * kLineHeightPerFontSize; }

float PreferredWidth(std::string_view text, const Style& style) {
    Style unwrapped = style;
    unwrapped.wordWrap = false;
    float widest = 0;
    for (const auto& line : BreakLines(text, 0.0f, unwrapped)) widest = std::max(widest, LineWidth(line, style));
    return widest;
}

float PreferredHeight(std::string_view text, float width, const Style& style) {
    auto count = BreakLines(text, width, style).size();
    if (count == 0) return 0.0f;
    return static_cast<float>(count) * LineHeight(style) +
           static_cast<float>(count - 1) * style.lineSpacing * std::max(0.0f, style.fontSize);
}

}  // namespace Palquin::Platform::UI::TextLayout
