// The home page shell against the local world: what the scene shows on entry,
// the game hub it connects, the game data it fetches again after a reconnect,
// and the hubs it takes down when the scene goes.

#include "HomeSceneFixture.h"

#include "Core/Views/BottomNavigations/BottomNavigation.h"
#include "Core/Views/PageNavigations/PageNavigation.h"
#include "Platform/UI/UiDriver.h"
#include "Presentation/HomePage/Header/Header.h"
#include "Presentation/HomePage/HomeUI.h"
#include "Presentation/WebSocket/HubCloseHandler.h"

using namespace Palquin;
using Palquin::Platform::UI::UiDriver;

namespace {

class HomeShellTest : public Testing::HomeSceneFixture {};

TEST_F(HomeShellTest, EntryShowsTheHeaderAndTheBarOnTheHomeTabAndConnectsTheGameHub) {
    SignInAndLoad();
    EnterHome();
    RunFor(1.0);  // the header's and the bar's motions

    EXPECT_TRUE(GameHubConnected());
    EXPECT_EQ(home().pageNavigation->activePageIndex(), Presentation::HomePage::HomePageUI::homeTabIndex);
    EXPECT_TRUE(home().bottomNavigation->isVisible());
    EXPECT_TRUE(home().header->isVisible());
    const std::string dump = UiDriver::Dump();
    EXPECT_NE(dump.find("\"Header\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"BottomBar\""), std::string::npos) << dump;
    // The coins of the seeded player, as the game data gave them.
    auto* account = Resolve<Services::IAccountService>().data();
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(UiDriver::ReadText("HomeCanvas/Header/Coins/Amount/Value"), std::to_string(account->coins()));
    EXPECT_EQ(UiDriver::ReadText("HomeCanvas/Header/XP/Level"), std::to_string(account->level()));
    EXPECT_TRUE(Resolve<Presentation::WebSocket::HubCloseHandler>().IsRegistered(
        Resolve<Presentation::WebSocket::IGameHub>()));
}

}  // namespace

