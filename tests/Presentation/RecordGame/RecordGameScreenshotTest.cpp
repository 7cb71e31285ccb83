// The record game's pages drawn off screen, so their look can be checked by
// eye: with PALQUIN_SCREENSHOT_DIR set, the frames are written there as PNGs.
// Without fonts the drawing cannot be made and the test is skipped.
#include <gtest/gtest.h>

#include <memory>

#include "Platform/Render/DesktopWindow.h"
#include "RecordGameFixture.h"
#include "support/OffscreenShot.h"

namespace Palquin::Testing {
namespace {

using Platform::UI::UiDriver;

class RecordGameScreenshotTest : public RecordGameFixture {
protected:
    void SetUp() override {
        std::string error;
        window = Testing::OpenOffscreenWindow(&error);
        if (!window) GTEST_SKIP() << "no off-screen drawing here: " << error;
        RecordGameFixture::SetUp();
    }
    void TearDown() override {
        window.reset();
        RecordGameFixture::TearDown();
    }
    bool Shoot(const std::string& name) {
        RunFrame();
        return Testing::Shoot(*window, name);
    }

    std::unique_ptr<Platform::Render::DesktopWindow> window;
};

TEST_F(RecordGameScreenshotTest, TheStartPageAStepWithAHintAndTheEndDialog) {
    NewGame();
    EXPECT_TRUE(Shoot("record_start"));
    Start();
    ASSERT_EQ(ui.Press(play->useTwoWrongChoicesHint->Button), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntil([&] { return Idle(); }, 200));
    RunFor(8);
    EXPECT_TRUE(Shoot("record_step"));
    // The one wrong choice the hint left.
    Presentation::MiniGames::Option* wrong = nullptr;
    for (auto* option : play->options) {
        if (!option->Selected() && option->key() != RightOf(0)) wrong = option;
    }
    ASSERT_NE(wrong, nullptr);
    ASSERT_EQ(ui.Press(wrong->button), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntil([&] { return EndDialog() != nullptr && Idle(); }, 200));
    RunFor(0.3);
    EXPECT_TRUE(Shoot("record_end"));
}

}  // namespace
}  // namespace Palquin::Testing
