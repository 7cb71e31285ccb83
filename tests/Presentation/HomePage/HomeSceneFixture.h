#pragma once

// The home scene built from a real composition root, signed in to the local
// world in process: real HTTP, the real game hub over WebSocket, virtual time.
// The world moves on the test's frames (its due work runs in the frame hook), the
// device's clock reads the world's (support/DeviceClock.h), and a
// test waits behind a fence (support/Fence.h): RunUntilDelivered for an event,
// RunForDelivered for a span in which something must not happen.
// The bodies live in HomeSceneFixture.cpp.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Page/PageStack.h"
#include "Core/Views/BottomNavigations/BottomNavigation.h"
#include "Core/Views/PageNavigations/PageNavigation.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/SceneManager.h"
#include "Platform/UI/UiDriver.h"
#include "Presentation/HomePage/HomePageUI.h"
#include "Presentation/HomePage/PageNames.h"
#include "Presentation/Scenes/HomeScene.h"
#include "Presentation/HomePage/HomeUI.h"
#include "Presentation/Installers/CompositionRoot.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/WebSocket/GameHub.h"
#include "Presentation/WebSocket/GroupHub.h"
#include "Presentation/WebSocket/HubPages.h"
#include "Services/IClientService.h"
#include "Services/ILevelService.h"
#include "Services/IStartupHelperService.h"
#include "Services/IStartupService.h"
#include "support/DeviceClock.h"
#include "support/Fence.h"
#include "support/LocalServer/LocalWorld.h"
#include "support/UiFixture.h"

namespace Palquin::Testing {

// Stand-ins for the match pages the shell reads: each answers with the name its
// real page declares, which is all the shell's tables go by.
namespace HomePages {

class GameStatusStandIn : public Core::Page::Page, public Presentation::WebSocket::IGameStatusUI {
public:
    std::string_view GetPageName() const override { return Presentation::HomePage::PageNames::GameStatusUI; }
    bool questionPlaying = false;
    bool turnPlaying = false;
    std::optional<std::int64_t> shownGameId() const override { return std::nullopt; }
    Presentation::WebSocket::IForceClosablePage* getReadyPage() override { return nullptr; }
    Presentation::WebSocket::IForceClosablePage* questionPage() override { return nullptr; }
    bool isQuestionPlaying() const override { return questionPlaying; }
    bool isTurnPlaying() const override { return turnPlaying; }
};

class GameMenuStandIn : public Core::Page::Page, public Presentation::WebSocket::IGameMenuUI {
public:
    std::string_view GetPageName() const override { return Presentation::HomePage::PageNames::GameMenuUI; }
    int rebinds = 0;
    GameStatusStandIn* status = nullptr;
    void RebindUI() override { ++rebinds; }
    void OnNewChatMessage(std::int64_t, std::int64_t, const std::string&) override {}
    Presentation::WebSocket::IGameStatusUI* gameStatusUI() override { return status; }
    Presentation::WebSocket::IRealtimeMiniGameChallengeTypeUI* realtimeMiniGameChallengeTypeUI() override {
        return nullptr;
    }
};

// A page of no kind the shell knows.
class SomePage : public Core::Page::Page {
public:
    PALQUIN_PAGE_NAME(SomePage)
};

}  // namespace HomePages

class HomeSceneFixture : public UiFixture {
protected:
    static constexpr int homeScene = 2;
    static constexpr int otherScene = 9;

    TestDeviceClock device{engine.clock()};  // the device reads the world's clock
    std::filesystem::path folder;
    std::unique_ptr<LocalServer::LocalWorld> world;
    std::unique_ptr<Presentation::Installers::CompositionRoot> root;
    Platform::Engine::Subscription poll;
    TrafficFence fence;
    Platform::Engine::RoutineRunner runner;
    Presentation::Scenes::HomeSceneObjects scene;
    Platform::Engine::Subscription restartWatch;
    int restarts = 0;
    std::vector<std::string> sounds;
    HomePages::GameMenuStandIn* gameMenu = nullptr;
    HomePages::GameStatusStandIn* gameStatus = nullptr;

    static LocalServer::LocalWorldOptions QuickWorld(std::chrono::milliseconds botDelay = std::chrono::milliseconds(0));

    // The world's tables with no daily reward due, so entering home opens no dialog over the shell.
    static LocalServer::WorldTables NoRewardDue(LocalServer::WorldTables tables = LocalServer::DefaultTables()) {
        tables.dailyRewardDay.reset();
        return tables;
    }

    explicit HomeSceneFixture(LocalServer::WorldTables tables = NoRewardDue(),
                              std::chrono::milliseconds botDelay = std::chrono::milliseconds(0));
    HomeSceneFixture(LocalServer::WorldTables tables, LocalServer::LocalWorldOptions options);
    ~HomeSceneFixture() override;

    Platform::DI::DiContainer& container();
    // The app's last log lines, for a failure's message.
    std::string LastLogs(std::size_t count = 25) const;
    template <class T>
    T& Resolve() {
        return container().Resolve<T>();
    }
    Presentation::HomePage::HomePageUI& home() { return *scene.homePage; }

    // Every frame runs behind the fence. Until `done` (false, with a failure, after
    // `frameLimit` frames: a minute of virtual time at the usual rate).
    bool RunUntilDelivered(const std::function<bool()>& done, int frameLimit = 3600) {
        return RunUntil(done, frameLimit);
    }
    // `seconds` of virtual time, then the fence once more: whatever was due or sent in
    // that span has arrived and been handled, so a test may assert that something did not.
    void RunForDelivered(double seconds) {
        RunFor(seconds);
        fence.Await();
    }

    // The seeded player signs in with the world's code and the game data is loaded,
    // as the start-up sequence leaves it.
    void SignInAndLoad();

    // Loads the home scene with a stand-in game list and waits until its hubs are
    // connected and bound.
    void EnterHome(bool standInGameList = true);

    // Before the first frame, as the scene wires the game list.
    void UseStandInGameList();

    // Opens a page of type P above the top of the home tab's stack.
    template <class P>
    P* OpenOnHomeTab(const std::string& name) {
        auto* page = Platform::Engine::GameObject::Create(name, HomeTabObject())->template AddComponent<P>();
        page->Open(HomeTabTop());
        return page;
    }
    Platform::Engine::GameObject* HomeTabObject();
    Core::Page::IPage* HomeTabTop();

    // Presses a button of the dialog in front ("Yes", "No", "Ok", "Cancel").
    Platform::UI::UiDriver::PressResult PressOnTopDialog(const std::string& button);
    bool TopDialogShows(const std::string& button);
    std::string TopDialogMessage();

    bool GameHubConnected();

    std::size_t GameDataRequests();
};

}  // namespace Palquin::Testing
