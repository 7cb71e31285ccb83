#pragma once

// The developer commands of the in-app log console, attached by the start-up
// screen to the console's object (one more after each restart; the newest
// owns the commands):
//   "svrip <host[:port]>"  Set Server IP   (development builds only)
//   "psvrip"               Print Server IP (development builds only)
//   "appinfo"              Print App info
//   "pfps"                 Toggle FPS Counter
//   "fps <n>"              Set FPS (0 means display refresh rate)
//
//   auto* commands = console->gameObject()->AddComponent<ConsoleCommands>();
//   commands->Initialize(serverSettings);   // the settings the start-up page was injected with
//
// The state below is shared by every copy for the whole run. Nothing here
// writes the device identifier to the log. Main thread only.

#include <string>
#include <vector>

#include "Core/Applications/FPSCounter.h"
#include "Platform/Console/LogConsole.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Object.h"
#include "WebApi/Infrastructure/ServerSettings.h"

namespace Palquin::Presentation::Debugging {

class ConsoleCommands : public Platform::Engine::Component {
public:
    struct CommandName {
        const char* name;
        const char* description;
    };
    // The commands a build registers, in order.
    static std::vector<CommandName> CommandNames(bool development);

    // Its injection method.
    void Initialize(WebApi::Infrastructure::ServerSettings& serverSettings);

    void SetServerIP(const std::string& ip);
    void PrintServerIP();
    void PrintAppInfo();
    void ToggleFPSCounter();
    void SetFPS(int value);
    // The identifier file of the persistent data folder, compared with the
    // device's identifier; neither is logged.
    void ReadCachedDeviceId();
    void WriteCachedDeviceId();

    static ConsoleCommands* instance() { return _instance.Get(); }
    static Core::Applications::FPSCounter* fpsCounter() { return _fpsCounter.Get(); }
    static bool isFpsEnabled() { return _isFpsEnabled; }
    // Forgets the shared state (a new runtime in tests).
    static void ResetSharedState();

    static constexpr const char* cachedDeviceIdFile = "cachedDeviceId.txt";

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Register(Platform::Console::LogConsole& console, bool development);

    static Platform::Engine::Weak<Core::Applications::FPSCounter> _fpsCounter;
    static Platform::Engine::Weak<ConsoleCommands> _instance;
    static bool _isFpsEnabled;
    static WebApi::Infrastructure::ServerSettings* _serverSettings;
};

}  // namespace Palquin::Presentation::Debugging
