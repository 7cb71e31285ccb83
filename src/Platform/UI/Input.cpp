#include "Platform/UI/Input.h"

#include "Platform/Engine/Runtime.h"

#include <algorithm>
#include <set>
#include <utility>

namespace Palquin::Platform::UI {

namespace {
struct State {
    std::vector<InputRecord> queue;
    std::set<KeyCode> held, down, up;
    bool buttonHeld[3] = {false, false, false};
    bool buttonDown[3] = {false, false, false};
    bool buttonUp[3] = {false, false, false};
    Vector2 position;
    Vector2 scroll;
    std::vector<InputRecord> frameRecords;  // applied this frame, not yet taken
    std::int64_t appliedFrame = -1;
};
State& state() {
    static State s;
    return s;
}
bool ValidButton(int b) { return b >= 0 && b < 3; }

std::vector<InputRecord> Apply();

// Records queued between frames take effect in the first frame that looks.
State& synced() {
    auto& s = state();
    if (auto* rt = Engine::Runtime::TryCurrent(); rt && rt->time().frameCount != s.appliedFrame) {
        s.appliedFrame = rt->time().frameCount;
        s.frameRecords = Apply();
    }
    return s;
}
}  // namespace

bool Input::GetKeyDown(KeyCode key) { return synced().down.count(key) > 0; }
bool Input::GetKey(KeyCode key) { return synced().held.count(key) > 0 || GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return synced().up.count(key) > 0; }
bool Input::anyKeyDown() {
    const auto& s = synced();
    return !s.down.empty() || std::any_of(std::begin(s.buttonDown), std::end(s.buttonDown), [](bool b) { return b; });
}
bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && synced().buttonDown[button]; }
bool Input::GetMouseButton(int button) {
    return ValidButton(button) && (synced().buttonHeld[button] || state().buttonDown[button]);
}
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && synced().buttonUp[button]; }
Vector2 Input::mousePosition() { return synced().position; }
Vector2 Input::mouseScrollDelta() { return synced().scroll; }

void Input::Queue(InputRecord record) { state().queue.push_back(record); }

void Input::QueueKeyPress(KeyCode key) {
    Queue({InputRecord::Kind::KeyDown, {}, 0, {}, key});
    Queue({InputRecord::Kind::KeyUp, {}, 0, {}, key});
}
void Input::QueuePointerDown(Vector2 position, int button) { Queue({InputRecord::Kind::PointerDown, position, button, {}, {}}); }
void Input::QueuePointerMove(Vector2 position) { Queue({InputRecord::Kind::PointerMove, position, 0, {}, {}}); }
void Input::QueuePointerUp(Vector2 position, int button) { Queue({InputRecord::Kind::PointerUp, position, button, {}, {}}); }
void Input::QueueScroll(Vector2 position, Vector2 delta) { Queue({InputRecord::Kind::Scroll, position, 0, delta, {}}); }

std::vector<InputRecord> Input::BeginFrame() {
    auto records = Apply();
    state().frameRecords.clear();
    return records;
}

std::vector<InputRecord> Input::TakeFrameRecords() {
    auto& s = synced();
    return std::exchange(s.frameRecords, {});
}

namespace {
std::vector<InputRecord> Apply() {
    auto& s = state();
    s.down.clear();
    s.up.clear();
    s.scroll = {};
    for (int b = 0; b < 3; ++b) s.buttonDown[b] = s.buttonUp[b] = false;
    auto records = std::move(s.queue);
    s.queue.clear();
    for (const auto& r : records) {
        switch (r.kind) {
            case InputRecord::Kind::KeyDown:
                s.down.insert(r.key);
                s.held.insert(r.key);
                break;
            case InputRecord::Kind::KeyUp:
                // A press and release in one frame still reads as down this frame.
                s.up.insert(r.key);
                s.held.erase(r.key);
                break;
            case InputRecord::Kind::PointerDown:
                s.position = r.position;
                if (ValidButton(r.button)) s.buttonDown[r.button] = s.buttonHeld[r.button] = true;
                break;
            case InputRecord::Kind::PointerUp:
                s.position = r.position;
                if (ValidButton(r.button)) {
                    s.buttonUp[r.button] = true;
                    s.buttonHeld[r.button] = false;
                }
                break;
            case InputRecord::Kind::PointerMove:
                s.position = r.position;
                break;
            case InputRecord::Kind::Scroll:
                s.position = r.position;
                s.scroll += r.scrollDelta;
                break;
        }
    }
    return records;
}
}  // namespace

void Input::ResetForTests() { state() = State{}; }

}  // namespace Palquin::Platform::UI
