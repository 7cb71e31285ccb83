#pragma once

// Word wrapping for text already reversed into visual order (as Farsi::Convert
// gives it): a plain renderer draws each line left to right, so the first line
// a reader reads is the end of the text. Lines are broken at the last space that
// fits, measuring from the end, with the text toolkit's measure.
//
//   std::string lines = Rtl::WordWrap(Farsi::Convert(message), *label);   // label's width and font
//
// Output lines are joined with "\n", the first line to read first; the space at
// a break is dropped. A word wider than the line is cut. Main thread only (it
// reads a label and the measurer the window installs).

#include <string>
#include <string_view>

#include "Platform/UI/TextLayout.h"

namespace Palquin::Platform::UI {
class Text;
}

namespace Palquin::Core::Legacy::Persian {

class Rtl {
public:
    // The characters that end a line (CR LF counts once).
    static constexpr std::string_view LineDelims = "\n\r";

    // Wrapped to the label's width times its canvas's scale, measured in its
    // font and size scaled alike; rich text uses WordWrapLineRTF.
    static std::string WordWrap(std::string_view value, const Platform::UI::Text& uiText);
    static std::string WordWrap(std::string_view value, float width,
                                const Platform::UI::TextLayout::Style& style);
    // One line (no line breaks in it), measured character by character.
    static std::string WordWrapLine(std::string_view line, float width,
                                    const Platform::UI::TextLayout::Style& style);
    // One line of rich text, measured as whole tails so markup takes no room.
    static std::string WordWrapLineRTF(std::string_view line, float width,
                                       const Platform::UI::TextLayout::Style& style);
    static std::string ReverseString(std::string_view s);
};

}  // namespace Palquin::Core::Legacy::Persian
