#pragma once

// An immediate-mode overlay for development aids (the frame-rate counter):
// each frame, code says what to draw, and the list starts empty again in the
// next frame. Coordinates are screen pixels from the top-left corner, as
// overlay windows are placed.
//
//   rect_ = Gui::Window(0, rect_, [&](int) { Gui::Label({5, 5, 70, 20}, fps + " FPS"); Gui::DragWindow(); }, "");
//
// A window whose contents call `DragWindow` follows a primary-pointer drag
// that starts on it; `Window` returns where the window now is. Headless: the
// draw list is what a renderer would draw; tests read it. Main thread only.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/UI/Geometry.h"

namespace Palquin::Platform::UI {

struct GuiCommand {
    enum class Kind { Window, Label };
    Kind kind = Kind::Label;
    int windowId = -1;
    Rect rect;  // screen pixels from the top-left; a label's is inside its window
    std::string text;
    Color color = Color::white();
};

class Gui {
public:
    // Colour of what is drawn next.
    static Color& contentColor();
    static Rect Window(int id, Rect rect, const std::function<void(int)>& contents, std::string_view title);
    static void Label(Rect rect, std::string_view text);
    static void DragWindow();

    // What was drawn in the current frame.
    static const std::vector<GuiCommand>& commands();
    static void ResetForTests();
};

}  // namespace Palquin::Platform::UI
