// Desktop entry point: builds the runtime and the composition root, loads
// scene 0 and runs the frame loop on the steady clock until Quit, or for
// `--frames N` frames. The server is the build's own unless `--server URL` or the
// environment (PALQUIN_SERVER, PALQUIN_API_VERSION) names another one. With
// `--dump` the shown widget tree of the last frame is printed before exit.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "Core/Security/CryptographySettings.h"
#include "Platform/Console/LogConsole.h"
#include "Platform/Engine/Application.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Runtime.h"
#include "Platform/Engine/SceneManager.h"
#include "Platform/UI/UiDriver.h"
#include "Presentation/Debugging/ConsoleCommands.h"
#include "Presentation/Debugging/DevelopmentBuild.h"
#include "Presentation/Debugging/ShowDebugConsole.h"
#include "Presentation/Installers/CompositionRoot.h"
#include "WebApi/Infrastructure/ServerAddress.h"

using namespace Palquin::Platform::Engine;
using namespace Palquin::Presentation;

int main(int argc, char** argv) {
    namespace Infra = Palquin::WebApi::Infrastructure;
    long frames = -1;
    bool dump = false;
    const char* server = std::getenv(Infra::kServerAddressVariable);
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
        } else {
            std::fprintf(stderr, "usage: palquin [--frames N] [--server URL] [--dump]\n");
            return 2;
        }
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

        // Until the start-up screen exists, scene 0 holds what it would make first:
        // the log console with its commands and, in development builds, the gesture.
        SceneManager::RegisterScene(0, [&root] {
            auto* console = Palquin::Platform::Console::LogConsole::instance();
            if (!console) {
                auto* object = GameObject::Create("LogConsole");
                Object::DontDestroyOnLoad(object);
                console = object->AddComponent<Palquin::Platform::Console::LogConsole>();
            }
            auto* commands = console->gameObject()->AddComponent<Debugging::ConsoleCommands>();
            root.container().Inject(*commands, &Debugging::ConsoleCommands::Initialize);
            if constexpr (Debugging::developmentBuild) {
                GameObject::Create("DebugGesture")->AddComponent<Debugging::ShowDebugConsole>();
                Debugging::ShowDebugConsole::debugLogManager = console;
            }
        });
        SceneManager::LoadScene(0);
        const long ran = runtime.RunPaced(frames);
        // Read before teardown: what the player saw on the last frame.
        if (dump) std::fputs(Palquin::Platform::UI::UiDriver::Dump().c_str(), stdout);
        runtime.DestroyAll();
        std::printf("palquin: %ld frames\n", ran);
    }
    return 0;
}
