#pragma once

// Acting on screens as a player would, and reading them as text: for tests
// and for the development console.
//
//   UiDriver ui;
//   ASSERT_EQ(ui.Press("/Canvas/Dialog/Ok"), UiDriver::PressResult::Pressed);
//   EXPECT_EQ(ui.ReadText("/Canvas/Dialog/Title"), "هشدار");
//   std::cout << UiDriver::Dump();
//
// Paths are object names joined by '/', from a root object (a leading '/' is
// optional); inactive objects are found too, so a test can check that
// something is hidden. `Press` acts at once, but only on a button a player
// could tap: active in the hierarchy, interactable (canvas groups included),
// reachable by touches (no canvas group letting touches through, its canvas
// enabled and receiving clicks) and not covered: the topmost element a touch
// at its centre would hit must be the button or something inside it, not a
// dialog sorted above it or a blocking overlay (`Covered`). A test that must
// reach a covered widget says so: `Press(button, Cover::Ignore)`. `Tap`,
// `Drag`, `Scroll` and `PressBack` queue raw input, delivered in the next frame.
//
// The dump lists every shown object (active, not faded out by a canvas
// group, not clipped away by a mask), one line each, indented by depth:
//   Button "Ok" [disabled]
//     Text "Label" "تایید"
// Kind, name in quotes, then the text in quotes where the object shows one,
// then its state in brackets. `Detail::Geometry` adds each object's box on the
// screen as `rect=x,y,w,h` in whole pixels from the top left (as a window and
// its pointer count them), so a program outside can aim at a widget, and marks
// a button, toggle or field `covered` while something else is drawn over its
// centre (a dialog, an overlay fading in); each label gets its legibility
// (Legibility.h) as `font=N contrast=R`, and `spills` when its text overflows its box.
// Main thread only.

#include <ostream>
#include <string>
#include <string_view>

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/InputField.h"
#include "Platform/UI/Toggle.h"

namespace Palquin::Platform::UI {

class UiDriver {
public:
    enum class PressResult { Pressed, Missing, Inactive, NotInteractable, Blocked, Covered };
    // Whether something drawn over a widget stops a press, as it stops a finger.
    enum class Cover { Refuse, Ignore };

    static Engine::GameObject* Find(std::string_view path);
    template <typename T>
    static T* FindComponent(std::string_view path) {
        auto* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }

    // The text the object shows: its label, its field's text, or the first label below it.
    static std::string ReadText(const Engine::GameObject& object);
    static std::string ReadText(std::string_view path);

    static PressResult Press(Button* button, Cover cover = Cover::Refuse);
    // The button, or else the toggle, at the path.
    static PressResult Press(std::string_view path, Cover cover = Cover::Refuse);
    static PressResult Press(Toggle* toggle, Cover cover = Cover::Refuse);
    // Why a button would refuse a press right now (Pressed when it would not).
    static PressResult Check(const Selectable* widget, Cover cover = Cover::Refuse);

    // Types into the field as the user would, then ends the edit (onEndEdit).
    static bool Type(InputField* field, std::string_view text, bool endEdit = true);
    static bool Type(std::string_view path, std::string_view text, bool endEdit = true);

    // Queued input, delivered in the next frame.
    static void PressBack();
    static void Tap(Vector2 screenPoint);
    static bool Tap(const Engine::GameObject& object);  // at its centre; false when it has no size
    static void Drag(Vector2 from, Vector2 to, int steps = 4);
    static bool Drag(const Engine::GameObject& object, Vector2 delta, int steps = 4);
    static bool Scroll(const Engine::GameObject& object, Vector2 delta);

    enum class Detail { Plain, Geometry };
    // The shown tree under `root`, or under every root object when null.
    static std::string Dump(const Engine::GameObject* root = nullptr, Detail detail = Detail::Plain);
    static const char* ToString(PressResult result);
};

// So a failed expectation reads "blocked" rather than a number.
inline std::ostream& operator<<(std::ostream& os, UiDriver::PressResult r) { return os << UiDriver::ToString(r); }

}  // namespace Palquin::Platform::UI
