// The console's developer commands as a developer types them.

#include "Presentation/Debugging/ConsoleCommands.h"

#include "Platform/Engine/Application.h"
#include "Platform/Engine/GameObject.h"
#include "Presentation/Debugging/DevelopmentBuild.h"
#include "WebApi/Infrastructure/UrlService.h"
#include "support/RuntimeFixture.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Palquin::Presentation::Debugging;
using Palquin::Platform::Console::LogConsole;
using Palquin::Platform::Engine::Application;
using Palquin::Platform::Engine::GameObject;
using Palquin::Platform::Engine::LogType;
using Palquin::WebApi::Infrastructure::ServerSettings;
using Palquin::WebApi::Infrastructure::UrlService;
namespace fs = std::filesystem;

namespace {

class ConsoleCommandsTest : public Palquin::Testing::RuntimeFixture {
protected:
    ServerSettings settings{"v1", "https://api.example.ir"};
    LogConsole* console = GameObject::Create("Console")->AddComponent<LogConsole>();
    ConsoleCommands* commands = Attach();

    ConsoleCommandsTest() { RunFrame(); }
    ~ConsoleCommandsTest() override { ConsoleCommands::ResetSharedState(); }

    ConsoleCommands* Attach() {
        auto* c = console->gameObject()->AddComponent<ConsoleCommands>();
        c->Initialize(settings);
        return c;
    }
    std::string LastLog() const {
        auto lines = Logs(LogType::Log);
        return lines.empty() ? "" : lines.back();
    }
};

}  // namespace

TEST_F(ConsoleCommandsTest, TheBuildDecidesWhichCommandsExist) {
    ASSERT_TRUE(developmentBuild) << "tests run on a development build";
    std::vector<std::string> registered;
    for (auto& c : console->commands()) registered.push_back(c.name + " | " + c.description);
    EXPECT_EQ(registered, (std::vector<std::string>{"svrip | Set Server IP", "psvrip | Print Server IP",
                                                    "appinfo | Print App info", "pfps | Toggle FPS Counter",
                                                    "fps | Set FPS (0 means display refresh rate)"}));
    std::vector<std::string> release;
    for (auto& c : ConsoleCommands::CommandNames(false)) release.push_back(c.name);
    EXPECT_EQ(release, (std::vector<std::string>{"appinfo", "pfps", "fps"}))
        << "a release build cannot move the app to another server";
}

TEST_F(ConsoleCommandsTest, SvripMovesLaterRequestsToTheNewAddress) {
    UrlService urls(settings);
    ASSERT_TRUE(console->Execute("svrip 127.0.0.1:5000"));
    EXPECT_EQ(settings.hostAddress, "http://127.0.0.1:5000");
    EXPECT_EQ(LastLog(), "Server IP changed to http://127.0.0.1:5000");
    EXPECT_EQ(urls.CreateUrl("Startup/GetStartupData").rfind("http://127.0.0.1:5000/", 0), 0u);
    ASSERT_TRUE(console->Execute("psvrip"));
    EXPECT_EQ(LastLog(), "Server IP: http://127.0.0.1:5000");
}

TEST_F(ConsoleCommandsTest, FpsZeroTakesTheDisplayRateRoundedHalfToEven) {
    struct Case {
        double refreshRate;
        int typed;
        int target;
    };
    for (const Case& c : {Case{60, 0, 60}, Case{60, 30, 30}, Case{59.94, 0, 60}, Case{90.5, 0, 90},
                          Case{91.5, 0, 92}, Case{144, 0, 144}}) {
        SCOPED_TRACE(c.refreshRate);
        Application::state().screenRefreshRate = c.refreshRate;
        ASSERT_TRUE(console->Execute("fps " + std::to_string(c.typed)));
        EXPECT_EQ(Application::targetFrameRate(), c.target);
    }
}

TEST_F(ConsoleCommandsTest, PfpsMakesTheCounterOnceAndTogglesIt) {
    ASSERT_TRUE(console->Execute("pfps"));
    auto* counter = ConsoleCommands::fpsCounter();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->gameObject(), console->gameObject());
    EXPECT_EQ(counter->sizeScale, 2);
    EXPECT_TRUE(counter->shown());
    ASSERT_TRUE(console->Execute("pfps"));
    EXPECT_EQ(ConsoleCommands::fpsCounter(), counter) << "made once";
    EXPECT_FALSE(counter->shown());
    EXPECT_FALSE(ConsoleCommands::isFpsEnabled());
}

TEST_F(ConsoleCommandsTest, AppinfoPrintsOneText) {
    auto& app = Application::state();
    app.identifier = "ir.palquin.client";
    app.productName = "Palquin";
    app.installerName = "ir.mservices.market";
    app.dataPath = "/opt/palquin/data";
    app.persistentDataPath = "/home/p/.local/share/palquin";
    app.sandboxType = "NotSandboxed";
    ASSERT_TRUE(console->Execute("appinfo"));
    EXPECT_EQ(LastLog(),
              "Packagename: 'ir.palquin.client'\nProduct Name: 'Palquin'\nInstaller Name: 'ir.mservices.market'\n"
              "dataPath: '/opt/palquin/data'\npersistentDataPath: '/home/p/.local/share/palquin'\n"
              "Sandbox Type: NotSandboxed\n");
}

TEST_F(ConsoleCommandsTest, TheNewestComponentOwnsTheCommands) {
    auto* second = Attach();  // the start-up screen ran again after a restart
    RunFrame();
    EXPECT_EQ(ConsoleCommands::instance(), second);
    EXPECT_EQ(console->commands().size(), 5u) << "the same commands, registered again";
    runtime().DestroyImmediate(second);
    EXPECT_EQ(ConsoleCommands::instance(), nullptr);
    EXPECT_TRUE(console->Execute("psvrip")) << "a command without its component does nothing";
}

TEST_F(ConsoleCommandsTest, TheCachedDeviceIdNeverReachesTheLog) {
    Palquin::Testing::ScratchFolder folder{"palquin-console"};
    auto& app = Application::state();
    app.persistentDataPath = folder.path.string();
    app.deviceUniqueIdentifier = "device-5f2c9a";
    commands->ReadCachedDeviceId();
    commands->WriteCachedDeviceId();
    commands->WriteCachedDeviceId();
    commands->ReadCachedDeviceId();
    app.deviceUniqueIdentifier = "device-other";
    commands->ReadCachedDeviceId();
    auto lines = Logs();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "No cachedDeviceId found (the current identifier is not shown)");
    EXPECT_EQ(lines[1], "cachedDeviceId: stored");
    EXPECT_EQ(lines[2], "cachedDeviceId: already stored");
    EXPECT_EQ(lines[3], "cachedDeviceId: matches the current identifier");
    EXPECT_EQ(lines[4], "cachedDeviceId: differs from the current identifier");
    for (auto& line : lines) EXPECT_EQ(line.find("device-"), std::string::npos) << line;
}
