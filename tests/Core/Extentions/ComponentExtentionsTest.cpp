#include "Core/Extentions/ComponentExtentions.h"

#include "Platform/Engine/Application.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Runtime.h"
#include "support/RuntimeFixture.h"
#include "support/ScratchFolder.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace Palquin::Platform::Engine;
using Palquin::Core::Extentions::ComponentExtentions;

class Host : public Component {};

class ComponentExtentionsTest : public Palquin::Testing::RuntimeFixture {
protected:
    void SetUp() override {
        root = scratch.emplace("palquin-assets").path;
        fs::create_directories(root / "data");
        fs::create_directories(root / "assets");
        auto& state = Application::state();
        savedData = state.persistentDataPath;
        savedAssets = state.streamingAssetsPath;
        state.persistentDataPath = (root / "data").string();
        state.streamingAssetsPath = (root / "assets").string();
        host = GameObject::Create("host")->AddComponent<Host>();
        poll = runtime().AddFrameHook(FramePhase::Input, [this] { http.Poll(); });
    }
    void TearDown() override {
        Application::state().persistentDataPath = savedData;
        Application::state().streamingAssetsPath = savedAssets;
        scratch.reset();
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::optional<Palquin::Testing::ScratchFolder> scratch;
    fs::path root;
    std::string savedData, savedAssets;
    Palquin::Platform::Http::HttpClient http;
    Host* host = nullptr;
    Subscription poll;
};

TEST_F(ComponentExtentionsTest, WaitForRunsTheTaskOnceAfterTheWait) {
    int runs = 0;
    ComponentExtentions::WaitFor(*host, WaitForSeconds{0.5}, [&] { ++runs; });
    RunFor(0.4);
    EXPECT_EQ(runs, 0);
    RunFor(0.2);
    EXPECT_EQ(runs, 1);
    RunFor(1.0);
    EXPECT_EQ(runs, 1);

    int endOfFrame = 0;
    ComponentExtentions::WaitFor(*host, WaitForEndOfFrame{}, [&] { ++endOfFrame; });
    EXPECT_EQ(endOfFrame, 0);
    RunFrame();
    EXPECT_EQ(endOfFrame, 1);
}

TEST_F(ComponentExtentionsTest, CopiesTheAssetThenCallsBackWithThePath) {
    std::ofstream(root / "assets" / "SharingPoster.jpg", std::ios::binary) << std::string("\xFF\xD8poster", 8);
    std::optional<std::string> path;
    ComponentExtentions::CopyStreamingAssetToPersistence(*host, "SharingPoster.jpg", [&](const std::string& p) { path = p; }, http);
    ASSERT_TRUE(RunUntil([&] { return path.has_value(); }));
    EXPECT_EQ(*path, (root / "data" / "SharingPoster.jpg").string());
    EXPECT_EQ(Read(*path), std::string("\xFF\xD8poster", 8));
}

TEST_F(ComponentExtentionsTest, AnExistingFileCallsBackAtOnceAndReadsNothing) {
    std::ofstream(root / "data" / "SharingPoster.jpg") << "kept";
    std::optional<std::string> path;
    ComponentExtentions::CopyStreamingAssetToPersistence(*host, "SharingPoster.jpg", [&](const std::string& p) { path = p; }, http);
    ASSERT_TRUE(path.has_value());  // same frame: no asset exists to read
    EXPECT_EQ(*path, (root / "data" / "SharingPoster.jpg").string());
    EXPECT_EQ(Read(*path), "kept");
    EXPECT_EQ(http.activeTransfers(), 0u);
}

TEST_F(ComponentExtentionsTest, AFailedCopyStillCallsBackAndLeavesNoFile) {
    std::optional<std::string> path;
    ComponentExtentions::CopyStreamingAssetToPersistence(*host, "Missing.jpg", [&](const std::string& p) { path = p; }, http);
    ASSERT_TRUE(RunUntil([&] { return path.has_value(); }));
    EXPECT_FALSE(fs::exists(*path));
    EXPECT_TRUE(fs::is_empty(root / "data"));
    EXPECT_THROW(ComponentExtentions::CopyStreamingAssetToPersistence(*host, "../escape.jpg", {}, http),
                 std::invalid_argument);
}

}  // namespace
