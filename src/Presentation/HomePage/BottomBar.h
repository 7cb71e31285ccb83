#pragma once

// The home shell's five tabs and the bar of buttons that switches them. The
// bar starts hidden (the shell's bottom-bar state updater shows it) with the
// home tab selected; each button has its idle and active caption, a
// highlight the bar's motions fade, and an unread badge. Main thread only; the
// bar belongs to `canvas`.

#include <array>

namespace Palquin::Platform::Engine {
class GameObject;
}
namespace Palquin::Core::Views::BottomNavigations {
class BottomNavigation;
}

namespace Palquin::Presentation::HomePage {

struct HomeTab {
    const char* object;
    const char* caption;
};
// In bottom-button order; the home tab is index 2.
inline constexpr std::array<HomeTab, 5> homeTabs{{{"ShopTab", "فروشگاه"},
                                   {"StatisticsTab", "آمار"},
                                   {"HomeTab", "خانه"},
                                   {"SettingsTab", "تنظیمات"},
                                   {"GroupsTab", "گروه"}}};

Core::Views::BottomNavigations::BottomNavigation* BuildBottomBar(Platform::Engine::GameObject* canvas);

}  // namespace Palquin::Presentation::HomePage
