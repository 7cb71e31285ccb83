#include "Platform/UI/Gui.h"

#include "Platform/Engine/Runtime.h"
#include "Platform/UI/Input.h"
#include "Platform/UI/RectGeometry.h"

namespace Palquin::Platform::UI {

namespace {
struct State {
    std::vector<GuiCommand> commands;
    std::int64_t frame = -1;
    Color color = Color::white();
    int currentWindow = -1;
    bool dragRequested = false;
    int draggingWindow = -1;
    Vector2 lastPointer;
};

State& state() {
    static State s;
    return s;
}

// A new frame starts with an empty list.
State& synced() {
    auto& s = state();
    auto* rt = Engine::Runtime::TryCurrent();
    std::int64_t frame = rt ? rt->time().frameCount : 0;
    if (frame != s.frame) {
        s.frame = frame;
        s.commands.clear();
    }
    return s;
}

Vector2 PointerFromTop() {
    Vector2 p = Input::mousePosition();
    return {p.x, Screen::height() - p.y};
}

bool Inside(const Rect& r, Vector2 p) { return p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax(); }
}  // namespace

Color& Gui::contentColor() { return state().color; }

Rect Gui::Window(int id, Rect rect, const std::function<void(int)>& contents, std::string_view title) {
    auto& s = synced();
    Vector2 pointer = PointerFromTop();
    if (s.draggingWindow == id) {
        if (Input::GetMouseButton(0)) {
            Vector2 d = pointer - s.lastPointer;
            rect.x += d.x;
            rect.y += d.y;
        } else {
            s.draggingWindow = -1;
        }
    }
    s.lastPointer = pointer;
    s.commands.push_back({GuiCommand::Kind::Window, id, rect, std::string(title), s.color});
    s.currentWindow = id;
    s.dragRequested = false;
    if (contents) contents(id);
    if (s.dragRequested && s.draggingWindow != id && Input::GetMouseButtonDown(0) && Inside(rect, pointer)) {
        s.draggingWindow = id;
    }
    s.currentWindow = -1;
    return rect;
}

void Gui::Label(Rect rect, std::string_view text) {
    auto& s = synced();
    s.commands.push_back({GuiCommand::Kind::Label, s.currentWindow, rect, std::string(text), s.color});
}

void Gui::DragWindow() { synced().dragRequested = true; }

const std::vector<GuiCommand>& Gui::commands() { return synced().commands; }

void Gui::ResetForTests() { state() = State{}; }

}  // namespace Palquin::Platform::UI
