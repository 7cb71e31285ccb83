#pragma once

// Builds the home shell's header strip: back and help at the reading start,
// the coins with their "buy" button and the experience bar with the level at
// the far end, and the two balloons the header opens on the dialog canvas.
// The header starts hidden; the shell's header state updater shows it. Main
// thread only; the objects belong to `canvas` and `dialogCanvas`.

namespace Palquin::Platform::Engine {
class GameObject;
}

namespace Palquin::Presentation::HomePage::Header {

class Header;

Header* BuildHeader(Platform::Engine::GameObject* canvas, Platform::Engine::GameObject* dialogCanvas);

}  // namespace Palquin::Presentation::HomePage::Header
