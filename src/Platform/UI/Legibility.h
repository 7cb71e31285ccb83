#pragma once

// How readable each shown label is, as a person would judge it from the
// screen: its font size in design units, the contrast of its colours against
// what is drawn under it, and whether its text fits its box. For the window
// tests' legibility audit (through the geometry dump) and for screen tests.
//
//   auto readings = Legibility::ReadShownTexts();
//   for (auto& [label, r] : readings) if (r.contrast < 4.5f) ...
//
// The colour under a label is the blend, in drawing order, of every image
// drawn before it that covers the label's centre (the screen starts black);
// a label's own colour is blended over that by its alpha. A rich-text label
// is read at its least readable run. Main thread only.

#include <map>

#include "Platform/UI/Geometry.h"

namespace Palquin::Platform::UI {

class Text;

struct TextReading {
    float fontSize = 0;      // design units, as drawn (auto-sized labels at the size that fits)
    float contrast = 21;     // 1 to 21, the WCAG ratio of text and backdrop
    bool spills = false;     // the text needs more room than its box gives
    Color backdrop;          // what the text is drawn on
};

namespace Legibility {

// The WCAG contrast ratio of two opaque colours (1 to 21).
float ContrastRatio(Color a, Color b);
// Every shown, non-empty label of the current runtime.
std::map<const Text*, TextReading> ReadShownTexts();

}  // namespace Legibility
}  // namespace Palquin::Platform::UI
