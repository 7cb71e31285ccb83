#pragma once

// The in-app log console of development builds: a component holding named
// commands (each with the description the console lists) and whether the
// console is shown. A command line is its name, then its argument; a typed
// handler gets the argument converted (a whole number, a decimal or the rest of
// the line as text), and a line that does not fit is logged, never thrown.
//
//   console->AddCommand("psvrip", "Print Server IP", [this] { PrintServerIP(); });
//   console->AddCommand<std::string>("svrip", "Set Server IP", [this](std::string ip) { SetServerIP(ip); });
//   console->Execute("svrip 127.0.0.1:5000");
//
// Adding a name that exists replaces that command, so a component registered
// again (after a restart) owns it. The one console of the run is `instance`:
// the first made; a later one destroys itself. The frame-rate window the
// console's "pfps" command shows is Core's FPSCounter.
//
// Development builds only (the PALQUIN_DEVELOPMENT_BUILD option): in a release
// build the component still exists, so scenes build the same, but it is inert:
// registration keeps nothing, a line runs nothing (false, nothing logged) and
// Show leaves it hidden. Main thread only.

#include <charconv>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Object.h"

namespace Palquin::Platform::Console {

class LogConsole : public Engine::Component {
public:
    struct Command {
        std::string name;
        std::string description;
        // Answers false when the argument text does not fit the command.
        std::function<bool(std::string_view argument)> run;
    };

    static LogConsole* instance() { return instance_.Get(); }

    void AddCommand(std::string name, std::string description, std::function<void()> handler);
    template <typename Arg>
    void AddCommand(std::string name, std::string description, std::function<void(Arg)> handler) {
        Add(Command{std::move(name), std::move(description), [h = std::move(handler)](std::string_view text) {
                        auto value = Parse<std::decay_t<Arg>>(text);
                        if (!value) return false;
                        h(std::move(*value));
                        return true;
                    }});
    }
    bool RemoveCommand(std::string_view name);
    const std::vector<Command>& commands() const { return commands_; }
    const Command* Find(std::string_view name) const;

    // Runs one typed line; false (with an error logged) for an unknown command
    // or an argument that does not fit.
    bool Execute(std::string_view line);

    bool isShown() const { return shown_; }
    void Show();
    void Hide() { shown_ = false; }

    // Whether this build carries the console: true in development builds.
    static bool compiledIn();

    template <typename T>
    static std::optional<T> Parse(std::string_view text);
    // Without the spaces at either end.
    static std::string_view Trim(std::string_view text);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Add(Command command);

    std::vector<Command> commands_;
    bool shown_ = false;
    static Engine::Weak<LogConsole> instance_;
};

template <typename T>
std::optional<T> LogConsole::Parse(std::string_view text) {
    text = Trim(text);
    if constexpr (std::is_same_v<T, std::string>) {
        if (text.empty()) return std::nullopt;
        return std::string(text);
    } else {
        static_assert(std::is_arithmetic_v<T>, "A console argument is text or a number");
        T value{};
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
        return value;
    }
}

}  // namespace Palquin::Platform::Console
