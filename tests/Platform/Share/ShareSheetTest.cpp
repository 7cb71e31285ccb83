// The share sheet: what was offered, the player's answer a frame later, and
// the sheets refused.

#include "Platform/Share/ShareSheet.h"

#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Palquin::Platform::Share;
using Palquin::Platform::Engine::LogType;
namespace fs = std::filesystem;

namespace {

class ShareSheetTest : public Palquin::Testing::RuntimeFixture {
protected:
    ShareSheetTest() {
        fs::create_directories(folder);
        std::ofstream(poster) << "jpeg";
    }
    ~ShareSheetTest() override { fs::remove_all(folder); }

    ShareSheet::Callback Record() {
        return [this](ShareResult result, const std::string& target) {
            answers.push_back(std::to_string(static_cast<int>(result)) + " " + target + " @" +
                              std::to_string(runtime().time().frameCount));
        };
    }

    fs::path folder = fs::temp_directory_path() / ("palquin-share-" + std::to_string(::getpid()));
    std::string poster = (folder / "SharingPoster.jpg").string();
    ShareSheet sheet{runtime()};
    std::vector<std::string> answers;
};

}  // namespace

TEST_F(ShareSheetTest, OffersTheTextAndFileAndReportsThePlayersChoiceNextFrame) {
    ShareRequest request;
    request.SetText("invite\n\nhttps://example.ir/r/42").AddFile(poster, "image/jpg");
    ASSERT_TRUE(sheet.Share(std::move(request), Record()));
    ASSERT_TRUE(sheet.isOpen());
    EXPECT_EQ(sheet.current()->text, "invite\n\nhttps://example.ir/r/42");
    ASSERT_EQ(sheet.current()->files.size(), 1u);
    EXPECT_EQ(sheet.current()->files[0].mimeType, "image/jpg");
    RunFrames(3);
    EXPECT_TRUE(answers.empty()) << "open until the player picks";
    sheet.Finish(ShareResult::Shared, "org.telegram.messenger");
    EXPECT_FALSE(sheet.isOpen());
    EXPECT_TRUE(answers.empty());
    RunFrame();
    EXPECT_EQ(answers, std::vector<std::string>{"1 org.telegram.messenger @4"});

    ASSERT_TRUE(sheet.Share(ShareRequest().SetText("again"), Record()));
    ASSERT_TRUE(sheet.Share(ShareRequest().SetText("third"), Record()));
    sheet.Finish(ShareResult::NotShared, "ignored");
    RunFrame();
    EXPECT_EQ(answers, (std::vector<std::string>{"1 org.telegram.messenger @4", "2  @5", "2  @5"}))
        << "a sheet replaced by another is not shared";
    EXPECT_EQ(sheet.history().size(), 3u);
}

TEST_F(ShareSheetTest, RefusesEmptySheetsAndMissingFiles) {
    EXPECT_FALSE(sheet.Share(ShareRequest(), Record()));
    EXPECT_FALSE(sheet.Share(ShareRequest().SetText("x").AddFile((folder / "none.jpg").string(), "image/jpg")));
    EXPECT_FALSE(sheet.Share(ShareRequest().SetText("x").AddFile(folder.string(), "image/jpg"))) << "a folder";
    EXPECT_FALSE(sheet.isOpen());
    EXPECT_TRUE(sheet.history().empty());
    EXPECT_EQ(Logs(LogType::Error).size(), 3u);
    RunFrame();
    EXPECT_TRUE(answers.empty());
}
