#pragma once

// The whole app against the local world, on virtual time: the composition root
// pointed at an in-process LocalWorld, the three scenes registered as the app
// registers them, scene 0 loaded. Tests read the dialogs in front and press
// their buttons as a player would.
//
//   StartWorld();                 // or StartWorld(tables, options) for a changed world
//   StartApp();
//   ASSERT_TRUE(RunToScene(Scenes::home));
//   world->SetFault("Startup/GetGameData", {.resultCode = 27});
//   Restart();
//   ASSERT_TRUE(WaitForPrompt());

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Dialogs/WarningMessageBox.h"
#include "Core/Security/CryptographyService.h"
#include "Core/Security/CryptographySettings.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/SceneManager.h"
#include "Platform/UI/UiDriver.h"
#include "Presentation/Account/AuthenticationDialogBox.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/Scenes/GuestAutopilot.h"
#include "Presentation/Debugging/ConsoleCommands.h"
#include "Presentation/Installers/CompositionRoot.h"
#include "Presentation/Scenes/Scenes.h"
#include "Presentation/WebSocket/GameHub.h"
#include "Presentation/WebSocket/GroupHub.h"
#include "Presentation/WebSocket/RealtimeMiniGameHub.h"
#include "support/DeviceClock.h"
#include "support/Fence.h"
#include "support/LocalServer/LocalWorld.h"
#include "support/RuntimeFixture.h"
#include "support/ScratchFolder.h"

namespace Palquin::Testing {

class StartupWorld : public RuntimeFixture {
protected:
    using WarningMessageBox = Core::Dialogs::WarningMessageBox;

    static LocalServer::LocalWorldOptions QuickOptions() {
        LocalServer::LocalWorldOptions o;
        o.botDelay = std::chrono::milliseconds(0);
        o.leaderboardTime = std::chrono::milliseconds(0);
        return o;
    }

    ~StartupWorld() override { Reset(); }

    // Back to no app, no world and an empty device, for the next case of a table.
    void Reset() {
        fence.Clear();
        // Scene objects go first, with their hooks, while the services they use still exist.
        runtime().DestroyAll();
        root.reset();
        Presentation::Debugging::ConsoleCommands::ResetSharedState();
        world.reset();
        std::filesystem::remove_all(folder);
    }

    void StartWorld(LocalServer::WorldTables tables = LocalServer::DefaultTables(),
                    LocalServer::LocalWorldOptions options = QuickOptions()) {
        // The world knows the app's cipher, so it can list this device's guest accounts.
        auto cipher = std::make_shared<Core::Security::CryptographyService>(CipherSettings());
        options.encipherDeviceId = [cipher](const std::string& id) { return cipher->EncryptWithBuiltInPassword(id); };
        // The world's time is its start plus the test's virtual time, as the device's is.
        if (options.startTime) device.SetStart(*options.startTime);
        else options.startTime = device.start();
        world = std::make_unique<LocalServer::LocalWorld>(std::move(tables), std::move(options));
    }
    static Core::Security::CryptographySettings CipherSettings() {
        return Core::Security::CryptographySettings::FromValues("testsalt12345678", "testvector123456", "testpass");
    }

    // The app as main() makes it; `probe` is the page the connectivity check asks.
    void StartApp(std::optional<std::string> probe = std::nullopt) {
        Presentation::Installers::PalquinGameSettingsInstaller settings;
        settings.serverSettings = {world->apiVersion(), world->BaseUrl()};
        settings.pingSettings.probeAddress = probe.value_or(world->BaseUrl() + "/api/v2/Startup/GetServerTime");
        settings.cryptographySettings = CipherSettings();
        root.emplace(std::move(settings), folder);
        root->Start();
        WatchTraffic();
        Presentation::Scenes::Register(root->container());
        Platform::Engine::SceneManager::LoadScene(Presentation::Scenes::startup);
    }

    template <class T>
    T& Resolve() {
        return root->container().Resolve<T>();
    }

    bool RunToScene(int buildIndex, int frameLimit = 3000) {
        const bool reached = RunUntil(
            [&] { return Platform::Engine::SceneManager::activeSceneBuildIndex() == buildIndex; }, frameLimit);
        if (!reached) ADD_FAILURE() << "scene " << buildIndex << " not reached; the app's last lines:\n" << LastLogs();
        return reached;
    }
    std::string LastLogs(std::size_t count = 25) const {
        const auto lines = Logs();
        std::string out;
        for (std::size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i)
            out += "  " + lines[i] + "\n";
        return out;
    }
    // The sign-in form in front, when it is fully open.
    Presentation::Account::AuthenticationDialogBox* SignInForm() const {
        auto* manager = Core::Dialogs::DialogBoxManager::current();
        auto* form = manager ? dynamic_cast<Presentation::Account::AuthenticationDialogBox*>(manager->top()) : nullptr;
        return form && form->opened() ? form : nullptr;
    }
    bool WaitForSignInForm(int frameLimit = 600) {
        return RunUntil([&] { return SignInForm() != nullptr; }, frameLimit);
    }
    // On the login scene, as a newcomer: closes the sign-in form, presses the guest button.
    bool ChooseGuest() {
        if (!WaitForSignInForm()) return false;
        Platform::Engine::Weak<Presentation::Account::AuthenticationDialogBox> form = SignInForm();
        using Platform::UI::UiDriver;
        if (UiDriver::Press(form->cancelButton.Get()) != UiDriver::PressResult::Pressed) return false;
        if (!RunUntil([&] { return form.IsGone(); }, 120)) return false;
        return UiDriver::Press(Presentation::Scenes::GuestAutopilot::guestButtonPath) ==
               UiDriver::PressResult::Pressed;
    }
    // A fresh device signs in as a guest and reaches the home scene.
    bool SignInToHome() {
        StartApp();
        return RunToScene(Presentation::Scenes::login) && ChooseGuest() &&
               RunToScene(Presentation::Scenes::home);
    }
    void Restart() { Resolve<Presentation::Applications::IApplicationService>().Restart(); }
    // The phone ends the app at once: nothing runs on the way out, and what the
    // device keeps is what was already written. StartApp() then starts it afresh.
    void Kill() {
        runtime().DestroyAll();
        root.reset();
        Presentation::Debugging::ConsoleCommands::ResetSharedState();
    }

    // The message box in front, when one is fully open.
    WarningMessageBox* Prompt() const {
        auto* manager = Core::Dialogs::DialogBoxManager::current();
        auto* box = manager ? dynamic_cast<WarningMessageBox*>(manager->top()) : nullptr;
        return box && box->opened() ? box : nullptr;
    }
    bool WaitForPrompt(int frameLimit = 3000) {
        return RunUntil([&] { return Prompt() != nullptr; }, frameLimit);
    }
    std::string PromptTitle() const { return Prompt() ? Prompt()->title().value_or("") : ""; }
    std::string PromptText() const { return Prompt() ? Prompt()->message().value_or("") : ""; }
    // Presses a button of the prompt in front and lets it close.
    void Answer(int buttonFlag) {
        auto* box = Prompt();
        ASSERT_NE(box, nullptr) << "no prompt to answer";
        Platform::Engine::Weak<WarningMessageBox> pressed = box;
        Platform::UI::Button* button = buttonFlag == WarningMessageBox::BTN_OK    ? box->okButton.Get()
                                       : buttonFlag == WarningMessageBox::BTN_YES ? box->yesButton.Get()
                                       : buttonFlag == WarningMessageBox::BTN_NO  ? box->noButton.Get()
                                                                                  : box->cancelButton.Get();
        ASSERT_NE(button, nullptr);
        ASSERT_EQ(Platform::UI::UiDriver::Press(button), Platform::UI::UiDriver::PressResult::Pressed);
        // Its close handlers run once the close completes; the manager then destroys it.
        ASSERT_TRUE(RunUntil([&] { return pressed.IsGone(); }, 60));
    }

    std::size_t Calls(const std::string& apiPath) const {
        return world->server().RequestsTo("/api/v" + world->apiVersion() + "/" + apiPath).size();
    }
    int Count(const std::string& logLine) const {
        int n = 0;
        for (const auto& line : Logs())
            if (line == logLine) ++n;
        return n;
    }

    // Every frame waits behind the fence for the app's transfers and hub messages.
    void WatchTraffic() {
        fence.Clear();
        fence.Watch(root->httpClient());
        auto* game = &Resolve<Presentation::WebSocket::IGameHub>();
        auto* group = &Resolve<Presentation::WebSocket::IGroupHub>();
        auto* miniGame = &Resolve<Presentation::WebSocket::IRealtimeMiniGameHub>();
        fence.Watch(world->gameHub(), [game] { return game->connection(); });
        fence.Watch(world->groupHub(), [group] { return group->connection(); });
        fence.Watch(world->miniGameHub(), [miniGame] { return miniGame->connection(); });
        engine.beforeFrame = [this] { fence.Await(); };
    }

    TestDeviceClock device{engine.clock()};  // the device reads the world's clock
    ScratchFolder scratch{"palquin-startup"};
    std::filesystem::path folder = scratch / "device";  // the device's data folder
    std::unique_ptr<LocalServer::LocalWorld> world;
    std::optional<Presentation::Installers::CompositionRoot> root;
    TrafficFence fence;
    // The world's due work on the test's time, then the transfers.
    Platform::Engine::Subscription poll = runtime().AddFrameHook(Platform::Engine::FramePhase::Input, [this] {
        if (world) world->RunDue(engine.clock().Now());
        if (root) root->httpClient().Poll();
    });
};

}  // namespace Palquin::Testing
