#pragma once

// One tab of a row of league tabs (periods, leagues): a face that is raised
// when selected, the caption over it, and the whole box as the touch target.
// `index` counts from the right edge, as the row reads; `count` tabs share it.
//
//   tabs.push_back(MakeLeagueTab(strip, "WeeklyTab", "هفتگی", 1, 3));
//
// Main thread only.

#include <string>

#include "Platform/Engine/GameObject.h"

namespace Palquin::Core::Views::Tabs {
class TabButton;
}

namespace Palquin::Presentation::HomePage::Home::League {

Core::Views::Tabs::TabButton* MakeLeagueTab(Platform::Engine::GameObject* strip, const std::string& name,
                                            const std::string& caption, int index, int count);

}  // namespace Palquin::Presentation::HomePage::Home::League
