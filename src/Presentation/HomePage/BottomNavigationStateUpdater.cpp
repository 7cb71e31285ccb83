#include "Presentation/HomePage/BottomNavigationStateUpdater.h"

#include "Core/Page/Page.h"
#include "Core/Page/PageStack.h"
#include "Core/Views/BottomNavigations/BottomNavigation.h"
#include "Presentation/HomePage/Header/Header.h"
#include "Presentation/HomePage/HomePageUI.h"
#include "Presentation/HomePage/PageNames.h"

namespace Palquin::Presentation::HomePage {

std::optional<bool> BottomNavigationStateUpdater::Decide(std::string_view root, int depth) {
    namespace N = PageNames;
    if (root == N::ShopUI || root == N::StatisticsUI || root == N::SettingsUI) return depth == 1;
    if (root == N::HomeUI) return depth == 2;
    if (root == N::GroupContainerUI) return depth < 3;
    return std::nullopt;
}

void BottomNavigationStateUpdater::OnEnable() {
    subscriptions_.push_back(Core::Page::Page::onEachPageOpened().Subscribe([this](Core::Page::Page*) { UpdateState(); }));
    subscriptions_.push_back(Core::Page::Page::onEachPageClosed().Subscribe([this](Core::Page::Page*) { UpdateState(); }));
    auto* home = HomePageUI::instance();
    if (home && home->header())
        subscriptions_.push_back(
            home->header()->onOpenShop.Subscribe([this](ShopGroupType group) { Header_OnOpenShop(group); }));
}

void BottomNavigationStateUpdater::OnDisable() { subscriptions_.clear(); }

void BottomNavigationStateUpdater::UpdateState() {
    auto* home = HomePageUI::instance();
    if (!home || !home->bottomNavigation()) return;
    auto* root = home->GetActiveRootPage();
    if (!root || !root->stack()) return;
    if (auto shown = Decide(root->GetPageName(), root->stack()->depth()))
        home->bottomNavigation()->SetVisibility(*shown);
}

void BottomNavigationStateUpdater::Header_OnOpenShop(ShopGroupType group) {
    auto* home = HomePageUI::instance();
    if (!home || home->isTutorialPlaying()) return;
    home->OpenShopUI(group);
    UpdateState();
}

}  // namespace Palquin::Presentation::HomePage
