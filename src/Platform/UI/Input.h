#pragma once

// Keys and the pointer as the screens poll them each frame.
//
//   if (Input::GetKeyDown(KeyCode::Escape)) OnBack();      // the Android back key
//   if (Input::GetMouseButtonUp(0)) EndHold();             // primary pointer released
//
// Headless: raw input is queued (by tests or a desktop window) between frames
// and takes effect in the next frame of the current runtime, the first time
// anyone looks (the event system looks in the input phase); the "this frame"
// answers (down, up) hold for that whole frame. The event system turns the same
// records into element events.
// Positions are screen pixels, origin at the lower left. Main thread only.

#include "Platform/UI/Geometry.h"

#include <cstdint>
#include <vector>

namespace Palquin::Platform::UI {

enum class KeyCode : std::uint16_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    UpArrow = 273, DownArrow, RightArrow, LeftArrow,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Mouse0 = 323, Mouse1, Mouse2,
};

// One raw pointer or key change, in arrival order.
struct InputRecord {
    enum class Kind { PointerDown, PointerMove, PointerUp, Scroll, KeyDown, KeyUp };
    Kind kind = Kind::PointerMove;
    Vector2 position;     // pointer records
    int button = 0;       // 0 primary, 1 secondary, 2 middle
    Vector2 scrollDelta;  // Scroll
    KeyCode key = KeyCode::None;
};

class Input {
public:
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKeyDown();
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    static Vector2 mouseScrollDelta();

    static void Queue(InputRecord record);
    static void QueueKeyPress(KeyCode key);  // down then up, in one frame
    static void QueuePointerDown(Vector2 position, int button = 0);
    static void QueuePointerMove(Vector2 position);
    static void QueuePointerUp(Vector2 position, int button = 0);
    static void QueueScroll(Vector2 position, Vector2 delta);

    // This frame's records, once (the event system delivers them).
    static std::vector<InputRecord> TakeFrameRecords();
    // Applies the queue now, for code that runs without a runtime.
    static std::vector<InputRecord> BeginFrame();
    static void ResetForTests();
};

}  // namespace Palquin::Platform::UI
