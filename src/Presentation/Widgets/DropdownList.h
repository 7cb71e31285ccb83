#pragma once

// A drop-down a person can use: the chosen option's caption on a button, and,
// while the drop-down is open, its options as a column of buttons under it
// (drawn above the rest of the page). Pressing an option chooses it, which
// raises the drop-down's `onValueChanged` as any choice does, and closes it.
//
//   auto* provinces = DropdownList::Build("Province", form, {"هیچکدام", "آذربایجان شرقی"});
//   changed_ = provinces->onValueChanged.AddListener([](int index) { ... });
//
// The column follows the options: options added later get their buttons on the
// next frame. Main thread only.

#include <string>
#include <vector>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/GameObject.h"

namespace Palquin::Platform::UI {
class Dropdown;
}

namespace Palquin::Presentation::Widgets {

class DropdownList : public Platform::Engine::Component {
public:
    Platform::UI::Dropdown* dropdown = nullptr;
    Platform::Engine::GameObject* list = nullptr;  // the column of options
    float optionHeight = 96;

    // A drop-down filling `parent`, with `options` in their order.
    static Platform::UI::Dropdown* Build(const std::string& name, Platform::Engine::GameObject* parent,
                                         const std::vector<std::string>& options);

protected:
    void Update() override;

private:
    void Rebuild();

    std::vector<std::string> shown_;
    std::vector<Platform::Engine::Subscription> presses_;
};

}  // namespace Palquin::Presentation::Widgets
