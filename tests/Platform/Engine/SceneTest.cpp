#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Engine/Runtime.h"
#include "Platform/Engine/SceneManager.h"
#include "Platform/Engine/Time.h"
#include "support/RuntimeFixture.h"

namespace Palquin::Platform::Engine {
namespace {

using Palquin::Testing::RuntimeFixture;

class Marker : public Component {
public:
    explicit Marker(std::vector<std::string>* j = nullptr) : journal(j) {}
    std::vector<std::string>* journal;

protected:
    void Start() override {
        if (journal) journal->push_back(name() + ".Start");
    }
    void OnDestroy() override {
        if (journal) journal->push_back(name() + ".OnDestroy");
    }
};

class SceneFixture : public RuntimeFixture {
protected:
    std::vector<std::string> journal;
    void SetUp() override {
        SceneManager::RegisterScene(0, [this] { GameObject::Create("Startup")->AddComponent<Marker>(&journal); });
        SceneManager::RegisterScene(1, [this] { GameObject::Create("Login")->AddComponent<Marker>(&journal); });
        SceneManager::RegisterScene(2, [this] {
            GameObject* home = GameObject::Create("Home");
            home->AddComponent<Marker>(&journal);
            GameObject::Create("Tab", home)->AddComponent<Marker>(&journal);
        });
    }
    std::vector<std::string> RootNames() {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < runtime().rootCount(); ++i) names.push_back(runtime().GetRoot(i)->name());
        return names;
    }
};

TEST_F(SceneFixture, LoadReplacesTheSceneObjectsButKeepsSurvivors) {
    SceneManager::LoadScene(0);
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 0);
    GameObject* console = GameObject::Create("Console");
    GameObject* consoleChild = GameObject::Create("Lines", console);
    Object::DontDestroyOnLoad(consoleChild);  // marks its root
    Weak<GameObject> startup(GameObject::Find("Startup"));
    RunFrame();
    SceneManager::LoadScene(2);  // between frames: at once
    EXPECT_FALSE(startup);
    RunFrame();
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Console", "Home"}));
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 2);
    EXPECT_EQ(journal, (std::vector<std::string>{"Startup.Start", "Startup.OnDestroy", "Home.Start", "Tab.Start"}));
}

TEST_F(SceneFixture, LoadAskedInsideAFrameHappensAtItsEnd) {
    SceneManager::LoadScene(0);
    struct Loader : Component {
        void Update() override {
            if (Time::frameCount() == 2) {
                SceneManager::LoadScene(1);
                seenAfterRequest = GameObject::Find("Startup") != nullptr;
            }
        }
        bool seenAfterRequest = false;
    };
    GameObject* keeper = GameObject::Create("Keeper");
    Object::DontDestroyOnLoad(keeper);
    auto* loader = keeper->AddComponent<Loader>();
    std::vector<int> loaded;
    auto sub = SceneManager::sceneLoaded().Subscribe([&](int index) { loaded.push_back(index); });
    RunFrames(2);
    EXPECT_TRUE(loader->seenAfterRequest);
    EXPECT_EQ(loaded, std::vector<int>{1});
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Keeper", "Login"}));
}

TEST_F(SceneFixture, AsyncLoadReportsProgressThenCompletes) {
    SceneManager::LoadScene(0);
    std::vector<float> progress;
    bool sawLogin = false;
    struct Reporter : Component {};
    GameObject* keeper = GameObject::Create("Keeper");
    Object::DontDestroyOnLoad(keeper);
    auto* reporter = keeper->AddComponent<Reporter>();
    auto body = [&]() -> Routine {
        auto op = SceneManager::LoadSceneAsync(1);
        while (!op->isDone()) {
            progress.push_back(op->progress());
            co_await NextFrame{};
        }
        sawLogin = GameObject::Find("Login") != nullptr;
    };
    RunFrame();
    reporter->StartCoroutine(body());
    ASSERT_TRUE(RunUntil([&] { return sawLogin; }, 10));
    // Asked between frames counts as asked in frame 2: 0.9 from the end of frame 2,
    // loaded at the end of frame 3.
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.0f, 0.9f}));
    EXPECT_EQ(Time::frameCount(), 4);
    EXPECT_EQ(GameObject::Find("Startup"), nullptr);
}

TEST_F(SceneFixture, UnknownSceneIsReportedAndChangesNothing) {
    SceneManager::LoadScene(0);
    SceneManager::LoadScene(9);
    EXPECT_EQ(SceneManager::LoadSceneAsync(9), nullptr);
    EXPECT_EQ(Logs(LogType::Error).size(), 2u);
    RunFrame();
    EXPECT_EQ(RootNames(), std::vector<std::string>{"Startup"});
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 0);
}

}  // namespace
}  // namespace Palquin::Platform::Engine
