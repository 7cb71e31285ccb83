/*
 * Assembles the whole app in one process and steers it for the tests: a local world answers its
 * requests, a frame hook moves that world and the app's HTTP client on, and a fence is awaited
 * before a frame runs. Construction only starts the app and registers the scenes; a test then
 * calls SignInAndLoad and EnterHome in that order. The `scene` member is filled when the home
 * scene loads, so whatever goes through home() needs EnterHome first. The dialog helpers look up
 * the dialog in front anew on each call and keep no pointer to it.
 */
#include "HomeSceneFixture.h"

#include <unistd.h>

#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Page/PageStack.h"
#include "Core/Security/CryptographySettings.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/SceneManager.h"
#include "Platform/SignalR/HubConnection.h"
#include "Platform/UI/Button.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/Debugging/ConsoleCommands.h"
#include "Presentation/HomePage/HomePageUI.h"
#include "Presentation/HomePage/HomeUI.h"
#include "Presentation/Installers/CompositionRoot.h"
#include "Presentation/MiniGames/MultichoicePlayer.h"
#include "Presentation/WebSocket/GameHub.h"
#include "Presentation/WebSocket/GroupHub.h"
#include "Presentation/WebSocket/RealtimeMiniGameHub.h"
#include "Services/IClientService.h"
#include "Services/ILevelService.h"
#include "Services/IStartupHelperService.h"

namespace Palquin::Testing {

LocalServer::LocalWorldOptions HomeSceneFixture::QuickWorld(std::chrono::milliseconds botDelay) {
    LocalServer::LocalWorldOptions options;
    options.botDelay = botDelay;
    options.leaderboardTime = std::chrono::milliseconds(0);
    return options;
}

HomeSceneFixture::HomeSceneFixture(LocalServer::WorldTables tables, std::chrono::milliseconds botDelay)
    : HomeSceneFixture(std::move(tables), QuickWorld(botDelay)) {}

HomeSceneFixture::HomeSceneFixture(LocalServer::WorldTables tables, LocalServer::LocalWorldOptions options)
    : folder(std::filesystem::temp_directory_path() / ("palquin-home-" + std::to_string(::getpid()))) {
    // The folder name holds only the process id, so tests running one after another in a process
    // share it. Clearing it here as well as in the destructor starts the app with no files left by
    // an earlier run.
    std::filesystem::remove_all(folder);
    // The app's shuffles draw from one generator for the whole process: start it where a
    // freshly launched app starts it, so the answer buttons' places do not depend on how
    // many shuffles the tests before this one made.
    Presentation::MiniGames::ShuffleClass::random().seed(std::mt19937::default_seed);
    // World and device must agree on the starting time, whichever side sets it: a time given in
    // the options goes to the device, otherwise the device's own start goes into the options. This
    // has to come before the world is built from those options.
    if (options.startTime) device.SetStart(*options.startTime);
    else options.startTime = device.start();
    world = std::make_unique<LocalServer::LocalWorld>(std::move(tables), options);
    Presentation::Installers::PalquinGameSettingsInstaller settings;
    // The server address is known only once the world exists, so the world is built before the
    // settings and the root.
    settings.serverSettings = {"2", world->BaseUrl()};
    settings.pingSettings.probeAddress = world->BaseUrl() + "/generate";
    settings.cryptographySettings =
        Core::Security::CryptographySettings::FromValues("k3y5alt0123abcde", "v3bp3v5904etibce", "qwertyui");
    root = std::make_unique<Presentation::Installers::CompositionRoot>(std::move(settings), folder);
    root->Start();
    // The world's due work first, so what it sends is on its way before the fence.
    poll = runtime().AddFrameHook(Platform::Engine::FramePhase::Input, [this] {
        world->RunDue(engine.clock().Now());
        root->httpClient().Poll();
    });
    // The fence has to know each channel by which something can arrive. For the hubs it gets a
    // function, not a connection, because connection() may be null and is read afresh at each
    // call; the lambdas copy the hub pointers, so they do not depend on these locals.
    fence.Watch(root->httpClient());
    auto* gameHub = &Resolve<Presentation::WebSocket::IGameHub>();
    auto* groupHub = &Resolve<Presentation::WebSocket::IGroupHub>();
    auto* miniGameHub = &Resolve<Presentation::WebSocket::IRealtimeMiniGameHub>();
    fence.Watch(world->gameHub(), [gameHub] { return gameHub->connection(); });
    fence.Watch(world->groupHub(), [groupHub] { return groupHub->connection(); });
    fence.Watch(world->miniGameHub(), [miniGameHub] { return miniGameHub->connection(); });
    engine.beforeFrame = [this] { fence.Await(); };
    // Registering builds nothing yet. The builder runs on LoadScene(homeScene) and uses the root's
    // container, so the root must still be alive then.
    Platform::Engine::SceneManager::RegisterScene(homeScene, [this] {
        scene = Presentation::Scenes::BuildHomeScene(root->container());
    });
    // These scenes build nothing: loading otherScene is how a test leaves home.
    Platform::Engine::SceneManager::RegisterScene(otherScene, [] {});
    Platform::Engine::SceneManager::RegisterScene(0, [] {});
    restartWatch = Resolve<Presentation::Applications::IApplicationService>().onRestart().Subscribe(
        [this] { ++restarts; });
}

// The order matters. The fence callback goes first, then the routines and scene objects, while the
// services they may use still exist. The frame hook is dropped before the root because its body
// calls root->httpClient(), and the world stops last of the two so that the app never outlives its
// server. The console commands' shared state lies outside the root and needs its own reset.
HomeSceneFixture::~HomeSceneFixture() {
    engine.beforeFrame = nullptr;
    restartWatch.Reset();
    runner.StopAll();
    runtime().DestroyAll();
    poll.Reset();
    root.reset();
    world->Stop();
    Presentation::Debugging::ConsoleCommands::ResetSharedState();
    std::filesystem::remove_all(folder);
}

Platform::DI::DiContainer& HomeSceneFixture::container() { return root->container(); }

std::string HomeSceneFixture::LastLogs(std::size_t count) const {
    const auto lines = Logs();
    std::string out;
    // With 40 lines and a count of 25 this starts at 15; with 10 lines it starts at 0. The
    // comparison comes first because the unsigned subtraction would wrap around.
    for (auto i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i) out += lines[i] + "\n";
    return out;
}

// Runs four calls strictly one after another, since the login needs the id from the first answer.
// An ASSERT here leaves only this method, so the calling test goes on unless it checks
// HasFatalFailure().
void HomeSceneFixture::SignInAndLoad() {
    auto& client = Resolve<Services::IClientService>();
    std::optional<std::int64_t> loginId;
    runner.Start(client.RequestLoginVerificationCodeByEmail("player@palquin.test", [&](const auto& r) {
        // An answer without output still sets a value, so the wait below ends and the failure
        // shows at the login step.
        loginId = r.output ? r.output->loginId : -1;
    }));
    ASSERT_TRUE(RunUntilDelivered([&] { return loginId.has_value(); }));
    bool signedIn = false;
    runner.Start(client.LoginByVerificationCode(*loginId, "12345", [&](const auto& r) {
        // Set before the check, because a failed ASSERT leaves only the lambda; the wait outside
        // would otherwise run to its frame limit.
        signedIn = true;
        ASSERT_TRUE(r.isSucceeded) << r.errorMessage.value_or("");
    }));
    ASSERT_TRUE(RunUntilDelivered([&] { return signedIn; }));
    bool loaded = false;
    runner.Start(Resolve<Services::IStartupHelperService>().GetGameData([&](const auto& r) {
        loaded = true;
        ASSERT_TRUE(r.isSucceeded) << r.errorMessage.value_or("");
    }));
    ASSERT_TRUE(RunUntilDelivered([&] { return loaded; }));
    bool levels = false;
    runner.Start(Resolve<Services::ILevelService>().GetAll([&](const auto&) { levels = true; }));
    ASSERT_TRUE(RunUntilDelivered([&] { return levels; }));
}

void HomeSceneFixture::EnterHome(bool standInGameList) {
    Platform::Engine::SceneManager::LoadScene(homeScene);
    ASSERT_NE(scene.homePage, nullptr);
    // The links are read, changed in one place and handed back, so those set by the scene builder
    // stay as they were.
    auto links = home().links();
    links.playSound = [this](const std::string& name) { sounds.push_back(name); };
    home().Link(std::move(links));
    if (standInGameList) UseStandInGameList();
    ASSERT_TRUE(RunUntilDelivered([&] { return home().hubsPrepared(); }))
        << "the game hub never connected; the app's last lines:\n" << LastLogs();
}

// Only here do gameMenu and gameStatus get a value; with the real list they stay null, and a test
// must not read gameMenu->rebinds.
void HomeSceneFixture::UseStandInGameList() {
    auto* homeUI = home().homeUI();
    auto* list = Platform::Engine::GameObject::Create("GameMenuUI", homeUI->gameObject());
    gameMenu = list->AddComponent<HomePages::GameMenuStandIn>();
    gameStatus = Platform::Engine::GameObject::Create("GameStatusUI", homeUI->gameObject())
                     ->AddComponent<HomePages::GameStatusStandIn>();
    gameMenu->status = gameStatus;
    homeUI->Link({.gameMenuUI = gameMenu});
}

Platform::Engine::GameObject* HomeSceneFixture::HomeTabObject() { return home().homeUI()->gameObject(); }

// With no stack, or an empty one, the tab's own page is the top, so OpenOnHomeTab has a page to
// open above in either case.
Core::Page::IPage* HomeSceneFixture::HomeTabTop() {
    auto* stack = home().homeUI()->stack();
    return stack && stack->depth() > 0 ? stack->Peek() : home().homeUI();
}

Platform::UI::UiDriver::PressResult HomeSceneFixture::PressOnTopDialog(const std::string& button) {
    auto* dialogs = Core::Dialogs::DialogBoxManager::current();
    auto* top = dialogs ? dialogs->top() : nullptr;
    if (!top) return Platform::UI::UiDriver::PressResult::Missing;
    auto* o = top->gameObject()->FindChild("Form/" + button);
    return Platform::UI::UiDriver::Press(o ? o->GetComponent<Platform::UI::Button>() : nullptr);
}

bool HomeSceneFixture::TopDialogShows(const std::string& button) {
    auto* dialogs = Core::Dialogs::DialogBoxManager::current();
    auto* top = dialogs ? dialogs->top() : nullptr;
    auto* o = top ? top->gameObject()->FindChild("Form/" + button) : nullptr;
    // A button that exists but is hidden counts as not shown.
    return o && o->activeInHierarchy();
}

// Gives an empty text both for no dialog and for a dialog without a message, so a wait for a
// non-empty text is a wait for a dialog that says something.
std::string HomeSceneFixture::TopDialogMessage() {
    auto* dialogs = Core::Dialogs::DialogBoxManager::current();
    auto* top = dialogs ? dialogs->top() : nullptr;
    return top ? top->message().value_or("") : "";
}

bool HomeSceneFixture::GameHubConnected() {
    auto* c = Resolve<Presentation::WebSocket::IGameHub>().connection();
    return c && c->state() == Platform::SignalR::HubConnectionState::Connected;
}

// Counts from the world's start, so a test takes a reading first and compares against it.
std::size_t HomeSceneFixture::GameDataRequests() {
    return world->server().RequestsTo("/api/v2/Startup/GetGameData").size();
}

}  // namespace Palquin::Testing
