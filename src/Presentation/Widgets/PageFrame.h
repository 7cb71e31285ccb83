#pragma once

// The frame a list page is built in: a full panel, hidden, with a canvas group
// and a centred heading, its content below the shell's header.
//
//   auto frame = MakePageFrame(parent, "RecordGameUI", "Title", "یک موضوع انتخاب کن");
//   auto* rows = MakeListArea(frame);   // the list's own widget is built inside it
//
// Main thread only.

#include <string>

#include "Platform/Engine/GameObject.h"

namespace Palquin::Platform::UI {
class CanvasGroup;
class Text;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::Widgets {

struct PageFrame {
    Platform::Engine::GameObject* root = nullptr;  // inactive until the page opens
    Platform::UI::CanvasGroup* group = nullptr;
    Platform::UI::Text* heading = nullptr;
    float top = 0;  // where the content starts, under the header
};

PageFrame MakePageFrame(Platform::Engine::GameObject* parent, const std::string& name, const std::string& headingName,
                        const std::string& heading);

// The clear area of a list page under its heading, from 130 below the frame's
// top down to a small margin over the bottom. Owned by the frame's root.
Platform::Engine::GameObject* MakeListArea(const PageFrame& frame, const std::string& name = "Rows");

}  // namespace Palquin::Presentation::Widgets
