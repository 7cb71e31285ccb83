#pragma once

// A row of tab buttons across `strip`, the first at the right (the screens read
// right to left): each tab a pill that shows pressed while selected, its
// caption on top, the whole tab taking the touch.
//
//   auto* tabs = MakeTabStrip(strip, {{"FriendsTab", "دوستان"}, {"SearchTab", "جستجو"}});
//   sub_ = tabs->onSelect.Subscribe([=](bool initial, bool skipped) { Show(tabs->selectedIndex()); });
//
// The strip is made uninitialised: its owner subscribes first and then calls
// `Initialize`. Main thread only.

#include <string>
#include <vector>

#include "Platform/Engine/GameObject.h"

namespace Palquin::Core::Views::Tabs {
class TabButton;
class TabContainer;
}  // namespace Palquin::Core::Views::Tabs

namespace Palquin::Presentation::Widgets {

struct TabSpec {
    std::string name;
    std::string caption;
};

// One tab of `count` across the strip, at `index` from the right.
Core::Views::Tabs::TabButton* MakeTab(Platform::Engine::GameObject* strip, const std::string& name,
                                      const std::string& caption, int index, int count);
Core::Views::Tabs::TabContainer* MakeTabStrip(Platform::Engine::GameObject* strip, const std::vector<TabSpec>& tabs);

}  // namespace Palquin::Presentation::Widgets
