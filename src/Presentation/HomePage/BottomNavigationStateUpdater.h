#pragma once

// Shows the bottom bar only while the active tab is at its root (or, for the
// home tab, at the game list), and answers the header's shop requests.
//
//   BottomNavigationStateUpdater::Decide(PageNames::HomeUI, 3);   // false: a page is above the game list
//
// Reads the shell through HomePageUI::instance. Main thread only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Presentation/HomePage/HomePageParts.h"

namespace Palquin::Presentation::HomePage {

class BottomNavigationStateUpdater : public Platform::Engine::Component {
public:
    // Whether the bar is shown for a root page (class name) whose stack has
    // `depth` pages; none: the bar stays as it is.
    static std::optional<bool> Decide(std::string_view root, int depth);

    void UpdateState();
    void Header_OnOpenShop(ShopGroupType group);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Platform::Engine::Subscription> subscriptions_;
};

}  // namespace Palquin::Presentation::HomePage
