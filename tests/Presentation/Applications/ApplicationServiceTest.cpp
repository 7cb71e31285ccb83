// Restart and quit.

#include "Presentation/Applications/ApplicationService.h"

#include "Platform/Engine/Application.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/SceneManager.h"
#include "Presentation/Applications/FakeGroupService.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Palquin::Platform::Engine::Application;
using Palquin::Platform::Engine::GameObject;
using Palquin::Platform::Engine::LogType;
using Palquin::Platform::Engine::SceneManager;
using Palquin::Presentation::Applications::ApplicationService;

namespace {

// Runs the real service against a fake group service and two registered scenes. The group hook,
// the restart event and the builder of scene 0 all append to one list, so a test can compare the
// whole sequence at once.
class ApplicationServiceTest : public Palquin::Testing::RuntimeFixture {
protected:
    // Declared before the service, which is constructed from a reference to it.
    Palquin::Testing::FakeGroupService groups;
    ApplicationService service{groups};
    std::vector<std::string> order;

    ApplicationServiceTest() {
        groups.onClear = [this] { order.push_back("group cleared"); };
        SceneManager::RegisterScene(0, [this] {
            order.push_back("scene 0");
            GameObject::Create("Startup");
        });
        SceneManager::RegisterScene(2, [] { GameObject::Create("Home"); });
        // Starts away from scene 0, so the index check after a restart proves that a scene change
        // took place.
        SceneManager::LoadScene(2);
    }
};

}  // namespace

TEST_F(ApplicationServiceTest, RestartClearsTheGroupThenLoadsTheStartupScene) {
    // Subscribers hear of the restart after the group is cleared but before the startup scene is
    // built.
    auto subscription = service.onRestart().Subscribe([this] { order.push_back("onRestart"); });
    service.Restart();  // outside a frame the scene loads at once
    EXPECT_EQ(order, (std::vector<std::string>{"group cleared", "onRestart", "scene 0"}));
    EXPECT_EQ(groups.clears, std::vector<bool>{true}) << "the attempt flag is reset too";
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 0);
    EXPECT_EQ(Logs(LogType::Log), std::vector<std::string>{"Restart Application"});
    EXPECT_FALSE(Application::quitRequested());
}

TEST_F(ApplicationServiceTest, QuitLogsAndAsksThePlatformToQuit) {
    service.Quit();
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(Logs(LogType::Log), std::vector<std::string>{"Quit Application"});
    // Quitting leaves the current group alone; only a restart clears it.
    EXPECT_TRUE(groups.clears.empty());
}
