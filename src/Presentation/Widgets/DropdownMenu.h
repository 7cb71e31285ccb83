#pragma once

// A drop-down list a person can use in the window: the chosen option's caption
// on a face that opens the list, and the list itself, one button per option
// under the face, shown while the drop-down is open. Picking one closes the
// list and changes the value (raising `onValueChanged`).
//
//   auto* mode = MakeDropdownMenu("Dropdown", panel, {"برترین‌ها", "اطراف من"});
//   changed_ = mode->onValueChanged.AddListener([this](int option) { Choose(option); });
//
// Build it after the widgets it opens over, so its list lies on top. Main thread only.

#include <string>
#include <vector>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/GameObject.h"

namespace Palquin::Platform::UI {
class Dropdown;
}

namespace Palquin::Presentation::Widgets {

// Keeps the option list shown exactly while its drop-down is open.
class DropdownMenu : public Platform::Engine::Component {
public:
    Platform::UI::Dropdown* dropdown = nullptr;
    Platform::Engine::GameObject* list = nullptr;
    std::vector<Platform::Engine::Subscription> picks;

protected:
    void LateUpdate() override;
};

Platform::UI::Dropdown* MakeDropdownMenu(const std::string& name, Platform::Engine::GameObject* parent,
                                         const std::vector<std::string>& options);

}  // namespace Palquin::Presentation::Widgets
