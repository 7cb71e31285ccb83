#pragma once

// What the record game's pages share: the frame a page is built in (a full
// panel, hidden, with a canvas group and a centred heading, its content below
// the shell's header), and the shell's header and sounds the pages use.
//
//   auto frame = MakePageFrame(parent, "RecordGameUI", "Title", "یک موضوع انتخاب کن");
//   PlaceBetween(*list, frame.top + 130, Spacing::small);
//
// Main thread only.

#include <functional>
#include <string>

#include "Platform/Engine/GameObject.h"

namespace Palquin::Platform::UI {
class CanvasGroup;
class Text;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::HomePage::Header {
class Header;
}

namespace Palquin::Presentation::HomePage::Home::RecordGame {

struct PageFrame {
    Platform::Engine::GameObject* root = nullptr;  // inactive until the page opens
    Platform::UI::CanvasGroup* group = nullptr;
    Platform::UI::Text* heading = nullptr;
    float top = 0;  // where the content starts, under the header
};

PageFrame MakePageFrame(Platform::Engine::GameObject* parent, const std::string& name, const std::string& headingName,
                        const std::string& heading);

// The given header, else the home page's; null without either.
Header::Header* ShellHeader(Header::Header* preferred);
// Through the page's own player when set, else the home page's.
void PlayShellSound(const std::function<void(const std::string&)>& own, const std::string& sound);

}  // namespace Palquin::Presentation::HomePage::Home::RecordGame
