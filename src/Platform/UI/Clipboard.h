#pragma once

// The system clipboard (text only). Headless: the text stays in the process,
// where tests read it; a desktop build can hand it to the window system.
//
//   Clipboard::SetText(hiddenMessage);
//
// Main thread only.

#include <string>

namespace Palquin::Platform::UI {

class Clipboard {
public:
    static const std::string& GetText();
    static void SetText(std::string text);
    // How many times the text was set, so a test can tell "set to the same
    // text" from "never set".
    static int writeCount();
    static void Reset();
};

}  // namespace Palquin::Platform::UI
