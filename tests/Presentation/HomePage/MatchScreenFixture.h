#pragma once

// The match screens against the local world: the app's composition root
// pointed at the world, the seeded player signed in with the game data (and
// so the match cache) loaded, a dialog manager for the runner's prompts, and
// helpers to build the home list and the match page the way the home scene
// does. Virtual time, the device's clock on it too; HTTP goes to the world on 127.0.0.1.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <unistd.h>

#include "Core/Dialogs/DialogFixture.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Engine/GameObject.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/Settings/SettingsService.h"
#include "Presentation/HomePage/Home/GameMenu/GameMenuUI.h"
#include "Presentation/HomePage/Home/GameMenu/Scroller/GameMenuScrollController.h"
#include "Presentation/HomePage/Home/GameStatus/GameStatusUI.h"
#include "Presentation/Installers/CompositionRoot.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Services/IAccountService.h"
#include "Services/IClientService.h"
#include "Services/IGameHelperService.h"
#include "Services/IStartupHelperService.h"
#include "Services/IStartupService.h"
#include "support/DeviceClock.h"
#include "support/Fence.h"
#include "support/LocalServer/LocalWorld.h"

namespace Palquin::Testing {

class MatchScreenFixture : public DialogFixture {
protected:
    using World = LocalServer::LocalWorld;

    static LocalServer::LocalWorldOptions QuickOptions() {
        LocalServer::LocalWorldOptions o;
        o.botDelay = std::chrono::milliseconds(0);
        o.leaderboardTime = std::chrono::milliseconds(0);
        return o;
    }

    explicit MatchScreenFixture(LocalServer::WorldTables tables = LocalServer::DefaultTables())
        : world(std::make_unique<World>(std::move(tables), OnDeviceTimeline(QuickOptions()))) {
        std::filesystem::remove_all(folder);
        Presentation::Installers::PalquinGameSettingsInstaller settings;
        settings.serverSettings = {world->apiVersion(), world->BaseUrl()};
        settings.cryptographySettings =
            Core::Security::CryptographySettings::FromValues("m4tch5alt0123abc", "m4tchv3ct0r01234", "screenss");
        root.emplace(std::move(settings), folder);
        root->Start();
        WatchTraffic();
    }
    // The world's server time on the device's timeline: both from the same start.
    LocalServer::LocalWorldOptions OnDeviceTimeline(LocalServer::LocalWorldOptions options) {
        options.startTime = device.start();
        return options;
    }
    // Every frame waits behind the fence for the app's transfers (support/Fence.h); again
    // after the composition root was made anew.
    void WatchTraffic() {
        fence.Clear();
        fence.Watch(root->httpClient());
        engine.beforeFrame = [this] { fence.Await(); };
    }
    ~MatchScreenFixture() override {
        engine.beforeFrame = nullptr;
        fence.Clear();
        root.reset();
        world.reset();
        std::filesystem::remove_all(folder);
    }

    template <class T>
    T& Get() {
        return root->container().Resolve<T>();
    }

    // Runs a service operation to its answer.
    template <class R, class Start>
    Services::Infrastructure::ServiceResponse<R> Call(Start&& start) {
        std::optional<Services::Infrastructure::ServiceResponse<R>> got;
        routines.Start(start([&](const Services::Infrastructure::ServiceResponse<R>& r) { got = r; }));
        EXPECT_TRUE(RunUntil([&] { return got.has_value(); }, 3000)) << "no answer";
        return got.value_or(Services::Infrastructure::ServiceResponse<R>{});
    }

    // Signs the seeded player in and loads the game data into the caches.
    void SignIn() {
        auto& client = Get<Services::IClientService>();
        using Code = std::optional<Services::Models::Client::RequestLoginVerificationCodeServiceOutput>;
        auto code = Call<Code>([&](auto cb) { return client.RequestLoginVerificationCodeByEmail("player@palquin.test", cb); });
        ASSERT_TRUE(code.isSucceeded && code.output);
        auto login = Call<std::optional<Domain::OAuthTokens>>(
            [&](auto cb) { return client.LoginByVerificationCode(code.output->loginId, "12345", cb); });
        ASSERT_TRUE(login.isSucceeded);
        auto& startup = Get<Services::IStartupService>();
        (void)Call<std::optional<Services::Models::Startup::StartupDataServiceOutput>>(
            [&](auto cb) { return startup.GetStartupData(cb); });
        ReloadGameData();
    }

    void ReloadGameData() {
        auto data = Call<Services::IStartupHelperService::Games>(
            [&](auto cb) { return Get<Services::IStartupHelperService>().GetGameData(cb); });
        ASSERT_TRUE(data.isSucceeded) << data.errorMessage.value_or("");
    }

    // The home list and the match page, built and injected as the home scene does.
    void BuildScreens() {
        using namespace Presentation::HomePage::Home;
        gameMenu = GameMenu::GameMenuUI::Build(canvas);
        root->container().Inject(*gameMenu);  // and its list
        // The match page lies in front of the list.
        gameStatus = GameStatus::GameStatusUI::Build(canvas);
        root->container().Inject(*gameStatus);  // and the parts it built
        {
            auto links = gameMenu->links();
            links.gameStatusPage = gameStatus;
            gameMenu->Link(std::move(links));
        }
        gameStatus->gameObject()->SetActive(false);
    }

    // Builds, signs in and opens the list as the home tab does.
    void OpenHome() {
        SignIn();
        BuildScreens();
        gameMenu->Open(nullptr);
        RunFrames(3);
    }

    // Requests the world got for that operation ("TurnBasedGames/Answer").
    std::size_t Sent(const std::string& operation) const {
        std::size_t n = 0;
        for (const auto& r : world->server().Requests()) {
            if (r.path.size() >= operation.size() &&
                r.path.compare(r.path.size() - operation.size(), operation.size(), operation) == 0) {
                ++n;
            }
        }
        return n;
    }
    // The runner has nothing left to do.
    bool Idle() { return Get<Presentation::ServiceRunners::ServiceRunner>().queue().count() == 0; }
    std::int32_t Coins() { return Get<Services::IAccountService>().data()->coins(); }
    std::int32_t WorldCoins() const { return world->Player(world->mainPlayerId())->coins; }

    // The scene's audio player over the app's table of sounds, each with a clip of its own.
    void AddAudio() {
        for (auto descriptor : Presentation::Audio::AudioDatabase::AppSounds().audioDescriptors) {
            descriptor.clip = Platform::Audio::AudioClip::Create(descriptor.name, 0.2);
            sounds.audioDescriptors.push_back(descriptor);
        }
        player = Platform::Engine::GameObject::Create("AudioPlayer")->AddComponent<Presentation::Audio::AudioPlayer>();
        player->InjectServices(sounds, Get<Presentation::Settings::SettingsService>());
        RunFrame();
    }
    // The effects played since the last call.
    std::vector<std::string> Heard() {
        std::vector<std::string> out;
        for (const auto& record : player->sfxAudioSource->playLog())
            if (record.oneShot) out.push_back(record.clipName);
        player->sfxAudioSource->ClearPlayLog();
        return out;
    }

    Presentation::HomePage::Home::GameMenu::Scroller::GameMenuScrollController& list() {
        return *gameMenu->gameMenuScrollDataProvider->scroller;
    }

    TestDeviceClock device{engine.clock()};  // the device reads the world's clock
    Presentation::Audio::AudioDatabase sounds;
    Presentation::Audio::AudioPlayer* player = nullptr;
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("palquin-match-screens-" + std::to_string(::getpid()));
    std::unique_ptr<World> world;
    std::optional<Presentation::Installers::CompositionRoot> root;
    Platform::Engine::RoutineRunner routines;
    TrafficFence fence;
    // The world's due work on the test's time, then the transfers.
    Platform::Engine::Subscription poll = runtime().AddFrameHook(
        Platform::Engine::FramePhase::Input, [this] {
            if (world) world->RunDue(engine.clock().Now());
            if (root) root->httpClient().Poll();
        });
    Presentation::HomePage::Home::GameMenu::GameMenuUI* gameMenu = nullptr;
    Presentation::HomePage::Home::GameStatus::GameStatusUI* gameStatus = nullptr;
};

}  // namespace Palquin::Testing
