// The log console's command table: typed arguments, unknown commands and
// arguments that do not fit, replacement by name, and the one console of a run.

#include "Platform/Console/LogConsole.h"

#include "Platform/Engine/GameObject.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Palquin::Platform::Console::LogConsole;
using Palquin::Platform::Engine::GameObject;
using Palquin::Platform::Engine::LogType;

namespace {

class LogConsoleTest : public Palquin::Testing::RuntimeFixture {
protected:
    LogConsole* console = GameObject::Create("Console")->AddComponent<LogConsole>();
    std::vector<std::string> calls;

    LogConsoleTest() {
        console->AddCommand("ping", "Ping", [this] { calls.push_back("ping"); });
        console->AddCommand<int>("fps", "Set FPS", std::function<void(int)>([this](int v) {
                                     calls.push_back("fps " + std::to_string(v));
                                 }));
        console->AddCommand<std::string>("svrip", "Set", std::function<void(std::string)>([this](std::string v) {
                                             calls.push_back("svrip " + v);
                                         }));
    }
};

}  // namespace

TEST_F(LogConsoleTest, LinesRunTheirCommandWithTheArgumentConverted) {
    struct Case {
        const char* line;
        bool accepted;
        const char* call;  // null when nothing runs
    };
    for (const Case& c : {Case{"ping", true, "ping"}, Case{"  ping  ", true, "ping"}, Case{"ping now", false, nullptr},
                          Case{"fps 30", true, "fps 30"}, Case{"fps -1", true, "fps -1"}, Case{"fps", false, nullptr},
                          Case{"fps 3x", false, nullptr}, Case{"fps 99999999999", false, nullptr},
                          Case{"svrip 127.0.0.1:5000", true, "svrip 127.0.0.1:5000"}, Case{"svrip", false, nullptr},
                          Case{"nope 1", false, nullptr}, Case{"", false, nullptr}}) {
        SCOPED_TRACE(c.line);
        calls.clear();
        engine.logs.clear();
        EXPECT_EQ(console->Execute(c.line), c.accepted);
        EXPECT_EQ(calls, c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{});
        EXPECT_EQ(Logs(LogType::Error).size(), c.accepted ? 0u : 1u) << "a refused line is logged, never thrown";
    }
}

TEST_F(LogConsoleTest, ANameAddedAgainReplacesTheCommand) {
    console->AddCommand("ping", "Ping again", [this] { calls.push_back("second"); });
    ASSERT_EQ(console->commands().size(), 3u);
    EXPECT_EQ(console->Find("ping")->description, "Ping again");
    console->Execute("ping");
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
    EXPECT_TRUE(console->RemoveCommand("ping"));
    EXPECT_FALSE(console->Execute("ping"));
}

TEST_F(LogConsoleTest, TheFirstConsoleWinsAndLaterCopiesGo) {
    ASSERT_TRUE(LogConsole::compiledIn()) << "tests run on a development build";
    EXPECT_EQ(LogConsole::instance(), console);
    EXPECT_FALSE(console->isShown()) << "starts hidden";
    console->Show();
    EXPECT_TRUE(console->isShown());
    console->Hide();
    Palquin::Platform::Engine::Weak<GameObject> copy = GameObject::Create("Console copy");
    copy->AddComponent<LogConsole>();
    RunFrame();
    EXPECT_FALSE(copy) << "the later copy destroyed itself";
    EXPECT_EQ(LogConsole::instance(), console);
    runtime().DestroyImmediate(console->gameObject());
    EXPECT_EQ(LogConsole::instance(), nullptr);
}
