// The log console as a release build compiles it: the console's own source,
// built here without the development flag (this test program links it in
// place of the library's development copy), takes nothing and shows nothing.

#undef PALQUIN_DEVELOPMENT_BUILD
#define PALQUIN_DEVELOPMENT_BUILD 0
#include "Platform/Console/LogConsole.cpp"

#include "Platform/Engine/GameObject.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Palquin::Platform::Console::LogConsole;
using Palquin::Platform::Engine::GameObject;

namespace {
class LogConsoleReleaseTest : public Palquin::Testing::RuntimeFixture {};
}  // namespace

TEST_F(LogConsoleReleaseTest, TheConsoleIsAbsentFromAReleaseBuild) {
    EXPECT_FALSE(LogConsole::compiledIn());
    auto* console = GameObject::Create("LogConsole")->AddComponent<LogConsole>();
    std::vector<std::string> calls;
    console->AddCommand("psvrip", "Print Server IP", [&] { calls.push_back("psvrip"); });
    console->AddCommand<std::string>("svrip", "Set Server IP",
                                     std::function<void(std::string)>([&](std::string ip) { calls.push_back(ip); }));
    console->AddCommand<int>("fps", "Set FPS", std::function<void(int)>([&](int) { calls.push_back("fps"); }));
    EXPECT_TRUE(console->commands().empty()) << "registration is a no-op";
    EXPECT_EQ(console->Find("svrip"), nullptr);
    for (const char* line : {"svrip 10.0.0.1:80", "psvrip", "fps 30", "nope"}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(console->Execute(line));
    }
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(Logs().empty()) << "not even an unknown-command line";
    console->Show();
    EXPECT_FALSE(console->isShown());
    EXPECT_EQ(LogConsole::instance(), console) << "still the one console, so scenes build the same";
}
