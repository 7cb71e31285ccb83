// Desktop entry point: builds the runtime and the composition root, loads
// scene 0 and runs the frame loop on the steady clock until Quit, or for
// `--frames N` frames. The server is the build's own unless `--server URL` or the
// environment (PALQUIN_SERVER, PALQUIN_API_VERSION) names another one. With
// `--dump` the shown widget tree of the last frame is printed before exit; `--guest`
// (implied by `--dump`, a run nobody taps) plays the login scene's guest sign-in. A window
// opens when a display exists (not with `--headless`); `--screenshot FILE`
// writes frame N of `--frames N` as a PNG, drawn off screen when there is no window.
// `--observe DIR` keeps the shown tree, the presses taken and screenshots on request in
// DIR while the app runs (App/Observer.h), for the window tests that play it from outside.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "App/Observer.h"
#include "Core/Security/CryptographySettings.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/Runtime.h"
#include "Platform/Engine/SceneManager.h"
#include "Platform/UI/UiDriver.h"
#include "Platform/Render/DesktopWindow.h"
#include "Presentation/Scenes/GuestAutopilot.h"
#include "Presentation/Installers/CompositionRoot.h"
#include "Presentation/Scenes/Scenes.h"
#include "WebApi/Infrastructure/ServerAddress.h"

using namespace Palquin::Platform::Engine;
using namespace Palquin::Presentation;

int main(int argc, char** argv) {
    namespace Infra = Palquin::WebApi::Infrastructure;
    long frames = -1;
    bool dump = false;
    bool guest = false;
    const char* server = std::getenv(Infra::kServerAddressVariable);
    bool headless = false;
    std::string screenshot;
    std::string observe;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            char* end = nullptr;
            frames = std::strtol(argv[++i], &end, 10);
            if (!end || *end != '\0' || frames < 0) {
                std::fprintf(stderr, "palquin: --frames needs a whole number of frames\n");
                return 2;
            }
        } else if (std::strcmp(argv[i], "--server") == 0 && i + 1 < argc) {
            server = argv[++i];
        } else if (std::strcmp(argv[i], "--dump") == 0) {
            dump = true;
            guest = true;
        } else if (std::strcmp(argv[i], "--guest") == 0) {
            guest = true;
        } else if (std::strcmp(argv[i], "--headless") == 0) {
            headless = true;
        } else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            screenshot = argv[++i];
        } else if (std::strcmp(argv[i], "--observe") == 0 && i + 1 < argc) {
            observe = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: palquin [--frames N] [--server URL] [--dump] [--guest] [--headless] [--screenshot FILE] [--observe DIR]\n");
            return 2;
        }
    }
    if (!screenshot.empty() && frames < 1) {
        std::fprintf(stderr, "palquin: --screenshot needs --frames N (the frame to write, 1 or more)\n");
        return 2;
    }

    // The address the build carries.
    const Infra::ServerSettings builtIn{"2", "http://127.0.0.1:5000"};
    const auto serverSettings = Infra::ServerSettingsFrom(server, std::getenv(Infra::kApiVersionVariable), builtIn);
    if (!serverSettings) {
        std::fprintf(stderr, "palquin: the server must be an http or https address like http://127.0.0.1:5000\n");
        return 2;
    }
    std::printf("palquin: server %s, API version %s\n", serverSettings->hostAddress.c_str(),
                serverSettings->apiVersion.c_str());

    Runtime runtime(std::make_shared<SteadyClock>());
    {
        Installers::PalquinGameSettingsInstaller settings;
        settings.serverSettings = *serverSettings;
        // The cipher configuration is the deployment's, shared with its server.
        const std::filesystem::path cipherFile =
            std::filesystem::path(Application::streamingAssetsPath()) /
            std::string(Palquin::Core::Security::CryptographySettings::FileName);
        try {
            settings.cryptographySettings = Palquin::Core::Security::CryptographySettings::Load(cipherFile);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "palquin: %s; sign-in cannot encipher the device identifier\n", e.what());
        }
        Installers::CompositionRoot root(std::move(settings), Application::persistentDataPath());
        root.Start();

        Scenes::Register(root.container());
        namespace Render = Palquin::Platform::Render;
        std::unique_ptr<Render::DesktopWindow> window;
        std::string why;
        if (!headless && Render::DesktopWindow::DisplayAvailable()) {
            window = Render::DesktopWindow::Open({}, &why);
            if (!window) std::fprintf(stderr, "palquin: no window (%s); running headless\n", why.c_str());
        }
        if (!window && !screenshot.empty()) {
            Render::DesktopWindow::Options offscreen;
            offscreen.offscreen = true;
            window = Render::DesktopWindow::Open(offscreen, &why);
            if (!window) {
                std::fprintf(stderr, "palquin: cannot draw the screenshot: %s\n", why.c_str());
                return 1;
            }
        }
        if (window) {
            window->Attach();
            if (!screenshot.empty()) window->ScreenshotAt(frames, screenshot);
        }

        std::optional<Palquin::App::Observer> observer;
        if (!observe.empty()) observer.emplace(runtime, window.get(), observe);
        std::optional<Scenes::GuestAutopilot> autopilot;
        if (guest) autopilot.emplace(runtime);
        SceneManager::LoadScene(0);
        const long ran = runtime.RunPaced(frames);
        // Read before teardown: what the player saw on the last frame.
        if (dump) std::fputs(Palquin::Platform::UI::UiDriver::Dump().c_str(), stdout);
        autopilot.reset();
        observer.reset();
        runtime.DestroyAll();
        std::printf("palquin: %ld frames\n", ran);
        if (!screenshot.empty()) {
            if (!window->screenshotWritten()) {
                std::fprintf(stderr, "palquin: the screenshot was not written: %s\n",
                             window->screenshotError().empty() ? "the app stopped before that frame"
                                                               : window->screenshotError().c_str());
                return 1;
            }
            std::printf("palquin: screenshot %s\n", screenshot.c_str());
        }
    }
    return 0;
}
