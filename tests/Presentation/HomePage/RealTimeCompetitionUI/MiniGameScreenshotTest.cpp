// Each mini-game view drawn off screen in the middle of a round, so its look
// can be checked by eye: with PALQUIN_SCREENSHOT_DIR set, the frames are
// written there as PNGs. Without fonts the drawing cannot be made and the
// tests are skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "MiniGameFixture.h"
#include "Platform/Render/DesktopWindow.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/Travia/RealtimeInformativeChallengeGame.h"

namespace Palquin::Testing {
namespace {

using Domain::Enums::MiniGameType;
using Platform::UI::UiDriver;
namespace Render = Platform::Render;

class MiniGameScreenshotTest : public MiniGameFixture {
protected:
    void SetUp() override {
        std::string error;
        Render::DesktopWindow::Options options;
        options.offscreen = true;
        window = Render::DesktopWindow::Open(options, &error);
        if (!window) GTEST_SKIP() << "no off-screen drawing here: " << error;
        window->Attach();
    }
    void TearDown() override {
        window.reset();
        MiniGameFixture::TearDown();
    }

    // Draws the frame; writes it when a folder is named. True when something was drawn.
    bool Shoot(const std::string& name) {
        RunFrame();
        auto frame = window->Capture();
        if (const char* dir = std::getenv("PALQUIN_SCREENSHOT_DIR"); dir && *dir) {
            std::string error;
            EXPECT_TRUE(Render::Png::Write((std::filesystem::path(dir) / (name + ".png")).string(), frame, &error))
                << error;
        }
        return frame.width > 0 && frame.height > 0 && !frame.rgba.empty();
    }

    std::unique_ptr<Render::DesktopWindow> window;
};

TEST_F(MiniGameScreenshotTest, Trivia) {
    auto* game = Show(MiniGames::RealtimeInformativeChallengeGame::Build(canvas));
    ASSERT_TRUE(Start(*game, MiniGameType::Trivia,
                      R"({"correctAnswer":1,"choiceA":"تهران","choiceB":"اصفهان","choiceC":"شیراز","choiceD":"تبریز",)"
                      R"("question":"پایتخت ایران در دوران شاه عباس صفوی کدام شهر بود؟","time":10})"));
    RunFor(6);
    ASSERT_EQ(UiDriver::Press("/Canvas/Travia/OptionA"), UiDriver::PressResult::Pressed);
    game->AnswerResult();
    EXPECT_TRUE(Shoot("trivia"));
}

}  // namespace
}  // namespace Palquin::Testing
