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
#include "Platform/Engine/SceneManager.h"
#include "Presentation/Debugging/ConsoleCommands.h"
#include "Presentation/HomePage/HomePageUI.h"
#include "Presentation/HomePage/HomeScene.h"
#include "Presentation/Installers/CompositionRoot.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/WebSocket/GameHub.h"
#include "Presentation/WebSocket/GroupHub.h"
#include "Services/IClientService.h"
#include "Services/IStartupHelperService.h"
#include "Services/IStartupService.h"
#include "support/LocalServer/LocalWorld.h"
#include "support/UiFixture.h"

namespace Palquin::Testing {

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

    HomeSceneFixture() {
        std::filesystem::remove_all(folder);
        LocalServer::LocalWorldOptions options;
        options.botDelay = std::chrono::milliseconds(0);
        options.leaderboardTime = std::chrono::milliseconds(0);
        world = std::make_unique<LocalServer::LocalWorld>(LocalServer::DefaultTables(), options);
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
    }
    ~HomeSceneFixture() override {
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
    }

    // Loads the home scene and waits until its hubs are connected and bound.
    void EnterHome() {
        Platform::Engine::SceneManager::LoadScene(homeScene);
        ASSERT_NE(scene.homePage, nullptr);
        ASSERT_TRUE(RunUntilReal([&] { return home().hubsPrepared(); })) << "the game hub never connected";
    }

    bool GameHubConnected() {
        auto* c = Resolve<Presentation::WebSocket::IGameHub>().connection();
        return c && c->state() == Platform::SignalR::HubConnectionState::Connected;
    }

    std::size_t GameDataRequests() { return world->server().RequestsTo("/api/v2/Startup/GetGameData").size(); }
};

}  // namespace Palquin::Testing
