#include "Platform/Console/LogConsole.h"

#include <algorithm>

#include "Platform/Engine/Application.h"
#include "Platform/Engine/GameObject.h"

namespace Palquin::Platform::Console {

namespace {
// Set for this one file by the build (see CMakeLists.txt), so the console's
// header reads the same in every build and only this file differs.
#if defined(PALQUIN_DEVELOPMENT_BUILD) && PALQUIN_DEVELOPMENT_BUILD
constexpr bool kCompiledIn = true;
#else
constexpr bool kCompiledIn = false;
#endif
}  // namespace

Engine::Weak<LogConsole> LogConsole::instance_;

bool LogConsole::compiledIn() { return kCompiledIn; }

void LogConsole::Show() {
    if (kCompiledIn) shown_ = true;
}

void LogConsole::Awake() {
    if (instance_ && instance_.Get() != this) {
        Engine::Object::Destroy(gameObject());
        return;
    }
    instance_ = this;
}

void LogConsole::OnDestroy() {
    if (instance_.Get() == this) instance_.Reset();
}

void LogConsole::AddCommand(std::string name, std::string description, std::function<void()> handler) {
    Add(Command{std::move(name), std::move(description), [h = std::move(handler)](std::string_view text) {
                    if (!Trim(text).empty()) return false;
                    h();
                    return true;
                }});
}

void LogConsole::Add(Command command) {
    if (!kCompiledIn) return;
    auto it = std::find_if(commands_.begin(), commands_.end(), [&](const Command& c) { return c.name == command.name; });
    if (it != commands_.end()) *it = std::move(command);
    else commands_.push_back(std::move(command));
}

bool LogConsole::RemoveCommand(std::string_view name) {
    auto it = std::find_if(commands_.begin(), commands_.end(), [&](const Command& c) { return c.name == name; });
    if (it == commands_.end()) return false;
    commands_.erase(it);
    return true;
}

const LogConsole::Command* LogConsole::Find(std::string_view name) const {
    auto it = std::find_if(commands_.begin(), commands_.end(), [&](const Command& c) { return c.name == name; });
    return it == commands_.end() ? nullptr : &*it;
}

std::string_view LogConsole::Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

bool LogConsole::Execute(std::string_view line) {
    if (!kCompiledIn) return false;
    line = Trim(line);
    auto space = line.find(' ');
    std::string_view name = line.substr(0, space);
    std::string_view argument = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    const Command* command = Find(name);
    if (!command) {
        Engine::Debug::LogError("Unknown console command: " + std::string(name));
        return false;
    }
    // A copy: the command may replace itself or others.
    auto run = command->run;
    if (!run(argument)) {
        Engine::Debug::LogError("The console command " + std::string(name) + " cannot take: " + std::string(argument));
        return false;
    }
    return true;
}

}  // namespace Palquin::Platform::Console
