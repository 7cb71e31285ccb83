#include "Core/Legacy/Persian/Rtl.h"

#include <functional>
#include <vector>

#include "Core/Legacy/Persian/Farsi.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/RectGeometry.h"
#include "Platform/UI/Text.h"

namespace Palquin::Core::Legacy::Persian {

namespace {

namespace TL = Platform::UI::TextLayout;

// Width of line[from, to).
using TailWidth = std::function<float(const std::u32string& line, std::size_t from, std::size_t to)>;
// Where the next tail starts when the one at `pos` grows (pos - 1 for plain text).
using StepBack = std::function<std::size_t(const std::u32string& line, std::size_t pos)>;

// Breaks one reversed line into display lines, the first to read first.
std::string Wrap(std::string_view text, float width, const TailWidth& widthOf, const StepBack& stepBack) {
    const std::u32string line = TL::DecodeUtf8(text);
    std::vector<std::u32string> lines;
    std::size_t end = line.size();
    while (end > 0) {
        // Take characters from the end while they fit (at least one).
        std::size_t start = end;
        while (start > 0) {
            const std::size_t next = stepBack(line, start);
            if (start != end && widthOf(line, next, end) > width) break;
            start = next;
        }
        if (start == 0) {
            lines.push_back(line.substr(0, end));
            break;
        }
        if (line[start - 1] == U' ') {
            // The break falls on a space: it goes.
            lines.push_back(line.substr(start, end - start));
            end = start - 1;
            continue;
        }
        // The last space that fits, seen from the end: the one nearest the start.
        std::size_t space = line.find(U' ', start);
        if (space != std::u32string::npos && space < end - 1) {
            lines.push_back(line.substr(space + 1, end - space - 1));
            end = space;
        } else {
            lines.push_back(line.substr(start, end - start));
            end = start;
        }
    }
    std::u32string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += U'\n';
        out += lines[i];
    }
    return TL::EncodeUtf8(out);
}

std::size_t OneBack(const std::u32string&, std::size_t pos) { return pos - 1; }

// Markup is taken whole: a tag ending at `pos` is one step.
std::size_t OverTags(const std::u32string& line, std::size_t pos) {
    if (line[pos - 1] != U'>') return pos - 1;
    const std::size_t open = line.rfind(U'<', pos - 1);
    if (open == std::u32string::npos) return pos - 1;
    const std::string tag = TL::EncodeUtf8(std::u32string_view(line).substr(open, pos - open));
    return TL::StripRichText(tag).empty() ? open : pos - 1;
}

}  // namespace

std::string Rtl::ReverseString(std::string_view s) { return Farsi::MakeReverse(s); }

std::string Rtl::WordWrapLine(std::string_view line, float width, const TL::Style& style) {
    // Characters measured one by one and summed.
    std::vector<float> advance;
    return Wrap(line, width, [&](const std::u32string& text, std::size_t from, std::size_t to) {
        if (advance.size() != text.size()) {
            advance.resize(text.size());
            for (std::size_t i = 0; i < text.size(); ++i) advance[i] = TL::LineWidth(std::u32string_view(&text[i], 1), style);
        }
        float sum = 0;
        for (std::size_t i = from; i < to; ++i) sum += advance[i];
        return sum;
    }, OneBack);
}

std::string Rtl::WordWrapLineRTF(std::string_view line, float width, const TL::Style& style) {
    TL::Style rich = style;
    rich.richText = true;
    rich.wordWrap = false;
    return Wrap(line, width, [&](const std::u32string& text, std::size_t from, std::size_t to) {
        return TL::PreferredWidth(TL::EncodeUtf8(std::u32string_view(text).substr(from, to - from)), rich);
    }, OverTags);
}

std::string Rtl::WordWrap(std::string_view value, float width, const TL::Style& style) {
    std::string out;
    std::size_t pos = 0;
    while (true) {
        const std::size_t delim = value.find_first_of(LineDelims, pos);
        const std::string_view line = value.substr(pos, delim == std::string_view::npos ? std::string_view::npos : delim - pos);
        out += style.richText ? WordWrapLineRTF(line, width, style) : WordWrapLine(line, width, style);
        if (delim == std::string_view::npos) break;
        out += '\n';
        pos = delim + 1;
        if (value[delim] == '\r' && pos < value.size() && value[pos] == '\n') ++pos;
    }
    return out;
}

std::string Rtl::WordWrap(std::string_view value, const Platform::UI::Text& uiText) {
    const auto* canvas = uiText.GetComponentInParent<Platform::UI::Canvas>();
    const float scale = canvas ? canvas->scaleFactor : 1.0f;
    const auto& margin = uiText.style.margin;
    const float width = Platform::UI::RectGeometry::GetSize(uiText.rectTransform()).x - margin.x - margin.width;
    TL::Style style = uiText.LayoutStyle();
    style.fontSize *= scale;
    return WordWrap(value, width * scale, style);
}

}  // namespace Palquin::Core::Legacy::Persian
