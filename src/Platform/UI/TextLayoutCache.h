#pragma once

// A label's layout kept from one frame to the next: the size it is set in (the
// largest that fits under auto-size), its shown text with the styled runs and
// its lines, made again only when its text, its style or its box changed.
//
//   const LaidOutText& laid = cache.Get(label, innerWidth, innerHeight);
//   for (const auto& line : laid.lines) ...;
//   cache.Sweep();   // once a frame: forgets the labels not asked for since the last one
//
// Only the lines the box shows are laid out (`truncated` tells that more text
// follows), so a text of any length costs about what its box holds. A box with
// no area has no height to stop at and is laid out whole.
// One per renderer; main thread.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "Platform/UI/TextLayout.h"

namespace Palquin::Platform::UI {

class Text;

struct LaidOutText {
    TextLayout::Style style;  // the label's, with the size it is set in
    TextLayout::RichText shown;
    std::vector<TextLayout::LineRange> lines;
    bool truncated = false;  // the box ends before the text does
};

class TextLayoutCache {
public:
    const LaidOutText& Get(const Text& text, float innerWidth, float innerHeight);
    void Sweep();
    std::size_t layouts() const { return layouts_; }  // layouts made so far

private:
    struct Key {
        std::string text;
        TextLayout::Style style;
        bool autoSize = false;
        float sizeMin = 0, sizeMax = 0;
        float width = 0, height = 0;
        bool measured = false;
    };
    struct Entry {
        Key key;
        LaidOutText laid;
        bool laidOut = false;
        bool used = false;
    };
    static LaidOutText Lay(const Key& key);

    std::unordered_map<const Text*, Entry> entries_;
    std::size_t layouts_ = 0;
};

}  // namespace Palquin::Platform::UI
