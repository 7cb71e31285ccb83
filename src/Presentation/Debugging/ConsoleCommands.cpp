#include "Presentation/Debugging/ConsoleCommands.h"

#include <cmath>
#include <exception>

#include <fmt/format.h>

#include "Platform/Engine/Application.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Storage/DataFolder.h"
#include "Presentation/Debugging/DevelopmentBuild.h"

namespace Palquin::Presentation::Debugging {

using Core::Applications::FPSCounter;
using Platform::Console::LogConsole;
using Platform::Engine::Application;
using Platform::Engine::Debug;
using Platform::Engine::Screen;
using Platform::Engine::Weak;

Weak<FPSCounter> ConsoleCommands::_fpsCounter;
Weak<ConsoleCommands> ConsoleCommands::_instance;
bool ConsoleCommands::_isFpsEnabled = false;
WebApi::Infrastructure::ServerSettings* ConsoleCommands::_serverSettings = nullptr;

std::vector<ConsoleCommands::CommandName> ConsoleCommands::CommandNames(bool development) {
    std::vector<CommandName> names;
    if (development) {
        names.push_back({"svrip", "Set Server IP"});
        names.push_back({"psvrip", "Print Server IP"});
    }
    names.push_back({"appinfo", "Print App info"});
    names.push_back({"pfps", "Toggle FPS Counter"});
    names.push_back({"fps", "Set FPS (0 means display refresh rate)"});
    return names;
}

void ConsoleCommands::Initialize(WebApi::Infrastructure::ServerSettings& serverSettings) {
    _serverSettings = &serverSettings;
}

void ConsoleCommands::ResetSharedState() {
    _fpsCounter.Reset();
    _instance.Reset();
    _isFpsEnabled = false;
    _serverSettings = nullptr;
}

void ConsoleCommands::Start() {
    _instance = this;
    LogConsole* console = GetComponent<LogConsole>();
    if (!console) console = LogConsole::instance();
    if (!console) {
        Debug::LogWarning("ConsoleCommands: no log console to register with");
        return;
    }
    Register(*console, developmentBuild);
}

void ConsoleCommands::Register(LogConsole& console, bool development) {
    // Each command goes through the newest component, as the console calls the operation on it.
    auto on = [](auto method) {
        return [method](auto... args) {
            if (auto* self = _instance.Get()) (self->*method)(args...);
        };
    };
    for (const CommandName& c : CommandNames(development)) {
        std::string name = c.name;
        if (name == "svrip") {
            console.AddCommand<std::string>(name, c.description, std::function<void(std::string)>(
                                                                     on(&ConsoleCommands::SetServerIP)));
        } else if (name == "psvrip") {
            console.AddCommand(name, c.description, on(&ConsoleCommands::PrintServerIP));
        } else if (name == "appinfo") {
            console.AddCommand(name, c.description, on(&ConsoleCommands::PrintAppInfo));
        } else if (name == "pfps") {
            console.AddCommand(name, c.description, on(&ConsoleCommands::ToggleFPSCounter));
        } else if (name == "fps") {
            console.AddCommand<int>(name, c.description, std::function<void(int)>(on(&ConsoleCommands::SetFPS)));
        }
    }
}

void ConsoleCommands::OnDestroy() {
    if (_instance.Get() == this) _instance.Reset();
}

void ConsoleCommands::SetServerIP(const std::string& ip) {
    if (!_serverSettings) return;
    _serverSettings->hostAddress = "http://" + ip;
    Debug::Log("Server IP changed to " + _serverSettings->hostAddress);
}

void ConsoleCommands::PrintServerIP() {
    if (!_serverSettings) return;
    Debug::Log("Server IP: " + _serverSettings->hostAddress);
}

void ConsoleCommands::PrintAppInfo() {
    std::string text = "Packagename: '" + Application::identifier() + "'\nProduct Name: '" +
                       Application::productName() + "'\nInstaller Name: '" + Application::installerName() +
                       "'\ndataPath: '" + Application::dataPath() + "'\npersistentDataPath: '" +
                       Application::persistentDataPath() + "'\n" +
                       fmt::format("Sandbox Type: {0}\n", Application::sandboxType());
    Debug::Log(text);
}

void ConsoleCommands::ToggleFPSCounter() {
    _isFpsEnabled = !_isFpsEnabled;
    if (!_fpsCounter) {
        auto* owner = _instance.Get();
        if (!owner) return;
        auto* counter = owner->gameObject()->AddComponent<FPSCounter>();
        counter->sizeScale = 2;
        _fpsCounter = counter;
    }
    _fpsCounter->SetEnabled(_isFpsEnabled);
}

void ConsoleCommands::SetFPS(int value) {
    if (value == 0) value = static_cast<int>(std::nearbyint(Screen::refreshRate()));  // halves to even
    Application::SetTargetFrameRate(value);
}

void ConsoleCommands::ReadCachedDeviceId() {
    try {
        Platform::Storage::DataFolder data(Application::persistentDataPath());
        auto stored = data.ReadAllText(cachedDeviceIdFile);
        if (!stored) {
            Debug::Log("No cachedDeviceId found (the current identifier is not shown)");
            return;
        }
        bool same = *stored.value == Application::deviceUniqueIdentifier();
        Debug::Log(std::string("cachedDeviceId: ") + (same ? "matches the current identifier"
                                                           : "differs from the current identifier"));
    } catch (const std::exception& e) {
        Debug::Log(e.what());
    }
}

void ConsoleCommands::WriteCachedDeviceId() {
    try {
        Platform::Storage::DataFolder data(Application::persistentDataPath());
        if (data.Exists(cachedDeviceIdFile)) {
            Debug::Log("cachedDeviceId: already stored");
            return;
        }
        auto written = data.WriteAllText(cachedDeviceIdFile, Application::deviceUniqueIdentifier());
        Debug::Log(written ? std::string("cachedDeviceId: stored") : written.error);
    } catch (const std::exception& e) {
        Debug::Log(e.what());
    }
}

}  // namespace Palquin::Presentation::Debugging
