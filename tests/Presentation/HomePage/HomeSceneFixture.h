#pragma once

// The home scene built from a real composition root, signed in to the local
// world in process: real HTTP, the real game hub over WebSocket, virtual time.
// Frames run with a short real pause each while a test waits on the network,
// so the world's threads get their turn and virtual time moves slowly.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>

#include "Core/Security/CryptographySettings.h"
#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Page/PageStack.h"
#include "Core/Views/BottomNavigations/BottomNavigation.h"
#include "Core/Views/PageNavigations/PageNavigation.h"
#include "Platform/UI/UiDriver.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/SceneManager.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/HomePage/HomeUI.h"
#include "Presentation/WebSocket/HubPages.h"
#include "Presentation/Debugging/ConsoleCommands.h"
#include "Presentation/HomePage/HomePageUI.h"
#include "Presentation/HomePage/HomeScene.h"
#include "Presentation/Installers/CompositionRoot.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/WebSocket/GameHub.h"
#include "Presentation/WebSocket/GroupHub.h"
#include "Services/IClientService.h"
#include "Services/ILevelService.h"
#include "Services/IStartupHelperService.h"
#include "Services/IStartupService.h"
#include "support/LocalServer/LocalWorld.h"
#include "support/UiFixture.h"

namespace Palquin::Testing {

// Stand-ins for the match pages the shell reads, named as the real pages are,
// since the shell's tables go by a page's exact type.
namespace HomePages {

class GameStatusUI : public Core::Page::Page, public Presentation::WebSocket::IGameStatusUI {
public:
    bool questionPlaying = false;
    bool turnPlaying = false;
    std::optional<std::int64_t> shownGameId() const override { return std::nullopt; }
    Presentation::WebSocket::IForceClosablePage* getReadyPage() override { return nullptr; }
    Presentation::WebSocket::IForceClosablePage* questionPage() override { return nullptr; }
    bool isQuestionPlaying() const override { return questionPlaying; }
    bool isTurnPlaying() const override { return turnPlaying; }
};

class GameMenuUI : public Core::Page::Page, public Presentation::WebSocket::IGameMenuUI {
public:
    int rebinds = 0;
    GameStatusUI* status = nullptr;
    void RebindUI() override { ++rebinds; }
    void OnNewChatMessage(std::int64_t, std::int64_t, const std::string&) override {}
    Presentation::WebSocket::IGameStatusUI* gameStatusUI() override { return status; }
    Presentation::WebSocket::IRealtimeMiniGameChallengeTypeUI* realtimeMiniGameChallengeTypeUI() override {
        return nullptr;
    }
};

// A page of no kind the shell knows.
class SomePage : public Core::Page::Page {};

}  // namespace HomePages

class HomeSceneFixture : public UiFixture {
protected:
    static constexpr int homeScene = 2;
    static constexpr int otherScene = 9;

    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("palquin-home-" + std::to_string(::getpid()));
    std::unique_ptr<LocalServer::LocalWorld> world;
    std::optional<Presentation::Installers::CompositionRoot> root;
    Platform::Engine::Subscription poll;
    Platform::Engine::RoutineRunner runner;
    Presentation::HomePage::HomeSceneObjects scene;
    Platform::Engine::Subscription restartWatch;
    int restarts = 0;
    std::vector<std::string> sounds;
    HomePages::GameMenuUI* gameMenu = nullptr;
    HomePages::GameStatusUI* gameStatus = nullptr;

    static LocalServer::LocalWorldOptions QuickWorld(std::chrono::milliseconds botDelay = std::chrono::milliseconds(0)) {
        LocalServer::LocalWorldOptions options;
        options.botDelay = botDelay;
        options.leaderboardTime = std::chrono::milliseconds(0);
        return options;
    }

    explicit HomeSceneFixture(LocalServer::WorldTables tables = LocalServer::DefaultTables(),
                              std::chrono::milliseconds botDelay = std::chrono::milliseconds(0))
        : HomeSceneFixture(std::move(tables), QuickWorld(botDelay)) {}

    HomeSceneFixture(LocalServer::WorldTables tables, LocalServer::LocalWorldOptions options) {
        std::filesystem::remove_all(folder);
        world = std::make_unique<LocalServer::LocalWorld>(std::move(tables), options);
        Presentation::Installers::PalquinGameSettingsInstaller settings;
        settings.serverSettings = {"2", world->BaseUrl()};
        settings.pingSettings.probeAddress = world->BaseUrl() + "/generate";
        settings.cryptographySettings =
            Core::Security::CryptographySettings::FromValues("k3y5alt0123abcde", "v3ct0r0123abcdef", "qwertyui");
        root.emplace(std::move(settings), folder);
        root->Start();
        poll = runtime().AddFrameHook(Platform::Engine::FramePhase::Input,
                                      [this] { root->httpClient().Poll(std::chrono::milliseconds(1)); });
        Platform::Engine::SceneManager::RegisterScene(homeScene, [this] {
            scene = Presentation::HomePage::BuildHomeScene(*root);
        });
        Platform::Engine::SceneManager::RegisterScene(otherScene, [] {});
        Platform::Engine::SceneManager::RegisterScene(0, [] {});
        restartWatch = Resolve<Presentation::Applications::IApplicationService>().onRestart().Subscribe(
            [this] { ++restarts; });
    }
    ~HomeSceneFixture() override {
        restartWatch.Reset();
        runner.StopAll();
        runtime().DestroyAll();
        poll.Reset();
        root.reset();
        world->Stop();
        Presentation::Debugging::ConsoleCommands::ResetSharedState();
        std::filesystem::remove_all(folder);
    }

    template <class T>
    T& Resolve() {
        return root->container().Resolve<T>();
    }
    Presentation::HomePage::HomePageUI& home() { return *scene.homePage; }

    // Frames with a short real pause, until `done` or the real-time limit.
    bool RunUntilReal(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            RunFrame();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return true;
    }

    // The seeded player signs in with the world's code and the game data is loaded,
    // as the start-up sequence leaves it.
    void SignInAndLoad() {
        auto& client = Resolve<Services::IClientService>();
        std::optional<std::int64_t> loginId;
        runner.Start(client.RequestLoginVerificationCodeByEmail("player@palquin.test", [&](const auto& r) {
            loginId = r.output ? r.output->loginId : -1;
        }));
        ASSERT_TRUE(RunUntilReal([&] { return loginId.has_value(); }));
        bool signedIn = false;
        runner.Start(client.LoginByVerificationCode(*loginId, "12345", [&](const auto& r) {
            signedIn = true;
            ASSERT_TRUE(r.isSucceeded) << r.errorMessage.value_or("");
        }));
        ASSERT_TRUE(RunUntilReal([&] { return signedIn; }));
        bool loaded = false;
        runner.Start(Resolve<Services::IStartupHelperService>().GetGameData([&](const auto& r) {
            loaded = true;
            ASSERT_TRUE(r.isSucceeded) << r.errorMessage.value_or("");
        }));
        ASSERT_TRUE(RunUntilReal([&] { return loaded; }));
        bool levels = false;
        runner.Start(Resolve<Services::ILevelService>().GetAll([&](const auto&) { levels = true; }));
        ASSERT_TRUE(RunUntilReal([&] { return levels; }));
    }

    // Loads the home scene with a stand-in game list and waits until its hubs are
    // connected and bound.
    void EnterHome(bool standInGameList = true) {
        Platform::Engine::SceneManager::LoadScene(homeScene);
        ASSERT_NE(scene.homePage, nullptr);
        home().playSound = [this](const std::string& name) { sounds.push_back(name); };
        if (standInGameList) UseStandInGameList();
        ASSERT_TRUE(RunUntilReal([&] { return home().hubsPrepared(); })) << "the game hub never connected";
    }

    // Before the first frame, as the scene wires the game list.
    void UseStandInGameList() {
        auto* homeUI = home().homeUI;
        auto* list = Platform::Engine::GameObject::Create("GameMenuUI", homeUI->gameObject());
        gameMenu = list->AddComponent<HomePages::GameMenuUI>();
        gameStatus = Platform::Engine::GameObject::Create("GameStatusUI", homeUI->gameObject())
                         ->AddComponent<HomePages::GameStatusUI>();
        gameMenu->status = gameStatus;
        homeUI->gameMenuUI = gameMenu;
        homeUI->gameMenu = gameMenu;
    }

    // Opens a page of type P above the top of the home tab's stack.
    template <class P>
    P* OpenOnHomeTab(const std::string& name) {
        auto* page = Platform::Engine::GameObject::Create(name, home().homeUI->gameObject())->AddComponent<P>();
        auto* stack = home().homeUI->stack();
        page->Open(stack && stack->depth() > 0 ? stack->Peek() : home().homeUI);
        return page;
    }

    // Presses a button of the dialog in front ("Yes", "No", "Ok", "Cancel").
    Platform::UI::UiDriver::PressResult PressOnTopDialog(const std::string& button) {
        auto* dialogs = Core::Dialogs::DialogBoxManager::current();
        auto* top = dialogs ? dialogs->top() : nullptr;
        if (!top) return Platform::UI::UiDriver::PressResult::Missing;
        auto* o = top->gameObject()->FindChild("Form/" + button);
        return Platform::UI::UiDriver::Press(o ? o->GetComponent<Platform::UI::Button>() : nullptr);
    }
    bool TopDialogShows(const std::string& button) {
        auto* dialogs = Core::Dialogs::DialogBoxManager::current();
        auto* top = dialogs ? dialogs->top() : nullptr;
        auto* o = top ? top->gameObject()->FindChild("Form/" + button) : nullptr;
        return o && o->activeInHierarchy();
    }
    std::string TopDialogMessage() {
        auto* dialogs = Core::Dialogs::DialogBoxManager::current();
        auto* top = dialogs ? dialogs->top() : nullptr;
        return top ? top->message().value_or("") : "";
    }

    bool GameHubConnected() {
        auto* c = Resolve<Presentation::WebSocket::IGameHub>().connection();
        return c && c->state() == Platform::SignalR::HubConnectionState::Connected;
    }

    std::size_t GameDataRequests() { return world->server().RequestsTo("/api/v2/Startup/GetGameData").size(); }
};

}  // namespace Palquin::Testing
