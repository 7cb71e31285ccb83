/*
 * Lays out each text object's string for its box and keeps the result, so an unchanged text costs
 * a key comparison instead of a new layout. Get finds the entry by the object's address, compares
 * the inputs of the last layout with the current ones and runs Lay only on a difference. Sweep
 * drops the entries not asked for since the previous sweep. The reference Get returns points into
 * the entry, so a later Get for that object may overwrite it and a Sweep may destroy it.
 */
#include "Platform/UI/TextLayoutCache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Platform/UI/Text.h"

namespace Palquin::Platform::UI {

namespace {

// A field added to Style must be compared here too, or changing it leaves the old layout in use.
bool SameStyle(const TextLayout::Style& a, const TextLayout::Style& b) {
    return a.fontSize == b.fontSize && a.richText == b.richText && a.wordWrap == b.wordWrap && a.bold == b.bold &&
           a.lineSpacing == b.lineSpacing;
}

// The lines a box of `height` shows, and one more that it cuts; no limit
// without a height.
std::size_t LinesShown(float height, const TextLayout::Style& style) {
    if (height <= 0.0f) return SIZE_MAX;
    const float step = TextLayout::LineHeight(style) + style.lineSpacing * std::max(0.0f, style.fontSize);
    if (step <= 0.0f) return SIZE_MAX;
    // Height 50 at font size 20 with no extra spacing: ceil(50 / 24) + 1 = 4 lines.
    return static_cast<std::size_t>(std::ceil(height / step)) + 1;
}

float Height(std::size_t lines, const TextLayout::Style& style) {
    // Also keeps the unsigned `lines - 1` below from wrapping around.
    if (lines == 0) return 0.0f;
    return static_cast<float>(lines) * TextLayout::LineHeight(style) +
           static_cast<float>(lines - 1) * style.lineSpacing * std::max(0.0f, style.fontSize);
}

}  // namespace

LaidOutText TextLayoutCache::Lay(const Key& key) {
    LaidOutText out;
    out.style = key.style;
    auto shownOf = [&](const TextLayout::Style& style) {
        // Runs carry absolute sizes, so the markup is parsed again for each size tried.
        if (style.richText) return TextLayout::ParseRichText(key.text, style.fontSize);
        TextLayout::RichText plain;
        plain.text = TextLayout::DecodeUtf8(key.text);
        return plain;
    };
    auto layOut = [&](const TextLayout::Style& style) {
        out.style = style;
        out.shown = shownOf(style);
        const std::size_t shown = LinesShown(key.height, style);
        out.lines = TextLayout::BreakLineRanges(out.shown.text, key.width, style,
                                                out.shown.runs.empty() ? nullptr : &out.shown.runs, shown);
        out.truncated = out.lines.size() == shown && !out.lines.empty() && out.lines.back().end < out.shown.text.size();
    };
    if (key.autoSize) {
        // The largest whole size in range that fits the box; each try stops at the box.
        float lo = std::max(1.0f, key.sizeMin), hi = std::max(lo, key.sizeMax);
        TextLayout::Style style = key.style;
        // With a range of 10 to 12.5 this tries 12.5, 11.5 and 10.5; 10 is laid out after the loop
        // without a test, and may overflow.
        for (style.fontSize = hi; style.fontSize > lo; style.fontSize -= 1.0f) {
            layOut(style);
            // The height test is needed too: a text ending exactly on the extra line is not
            // truncated, yet is too tall.
            bool fits = !out.truncated && Height(out.lines.size(), style) <= key.height + 0.5f;
            if (fits && !style.wordWrap) {
                for (const auto& line : out.lines) {
                    auto view = std::u32string_view(out.shown.text).substr(line.begin, line.end - line.begin);
                    if (TextLayout::LineWidth(view, style) > key.width + 0.5f) fits = false;
                }
            }
            if (fits) return out;
        }
        style.fontSize = lo;
        layOut(style);
        return out;
    }
    layOut(key.style);
    return out;
}

const LaidOutText& TextLayoutCache::Get(const Text& text, float innerWidth, float innerHeight) {
    Entry& entry = entries_[&text];
    entry.used = true;
    const Key& held = entry.key;
    const TextLayout::Style style = text.LayoutStyle();
    // The text is compared last, and only when all the rest is the same.
    const bool same = entry.laidOut && SameStyle(held.style, style) && held.autoSize == text.style.enableAutoSizing &&
                      held.sizeMin == text.style.fontSizeMin && held.sizeMax == text.style.fontSizeMax &&
                      held.width == innerWidth && held.height == innerHeight &&
                      held.measured == TextLayout::HasMeasurer() && held.text == text.text();
    if (!same) {
        Key key{text.text(),         style, text.style.enableAutoSizing, text.style.fontSizeMin,
                text.style.fontSizeMax, innerWidth, innerHeight, TextLayout::HasMeasurer()};
        // The key is stored only after Lay returns, so an exception leaves the old key with its
        // old layout.
        entry.laid = Lay(key);
        entry.key = std::move(key);
        entry.laidOut = true;
        ++layouts_;
    }
    return entry.laid;
}

void TextLayoutCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.used) {
            it = entries_.erase(it);
        } else {
            // Without another Get, the next sweep erases this entry.
            it->second.used = false;
            ++it;
        }
    }
}

}  // namespace Palquin::Platform::UI
