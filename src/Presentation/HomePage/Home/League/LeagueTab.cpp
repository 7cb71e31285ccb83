#include "Presentation/HomePage/Home/League/LeagueTab.h"

#include "Presentation/Widgets/TabStrip.h"

namespace Palquin::Presentation::HomePage::Home::League {

// A league tab is the app's one tab look.
Core::Views::Tabs::TabButton* MakeLeagueTab(Platform::Engine::GameObject* strip, const std::string& name,
                                            const std::string& caption, int index, int count) {
    return Widgets::MakeTab(strip, name, caption, index, count);
}

}  // namespace Palquin::Presentation::HomePage::Home::League
