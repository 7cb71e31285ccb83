// The question page drawn off screen, so its look can be checked by eye: with
// PALQUIN_SCREENSHOT_DIR set, the frames are written there as PNGs. Without
// fonts the drawing cannot be made and the test is skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "Platform/Render/DesktopWindow.h"
#include "QuestionPageFixture.h"
#include "support/OffscreenShot.h"

namespace Palquin::Testing {
namespace {

namespace Render = Platform::Render;
using Platform::UI::UiDriver;

class QuestionScreenshotTest : public QuestionPageFixture {
protected:
    void SetUp() override {
        std::string error;
        window = Testing::OpenOffscreenWindow(&error);
        if (!window) GTEST_SKIP() << "no off-screen drawing here: " << error;
        QuestionPageFixture::SetUp();
    }
    void TearDown() override {
        window.reset();
        QuestionPageFixture::TearDown();
    }

    bool Shoot(const std::string& name) {
        RunFrame();
        return Testing::Shoot(*window, name);
    }

    std::unique_ptr<Render::DesktopWindow> window;
};

TEST_F(QuestionScreenshotTest, AQuestionBeingAnsweredAndItsVerdict) {
    Open();
    RunFor(question->time * 0.7);
    EXPECT_TRUE(Shoot("question_running"));
    ASSERT_EQ(ui.Press(page.useTwoWrongChoicesHint->Button), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntil([&] { return Idle(); }, 3000));
    ASSERT_EQ(Press(Other(Right())) == UiDriver::PressResult::Pressed || Press(Right()) == UiDriver::PressResult::Pressed,
              true);
    ASSERT_TRUE(RunUntil([&] { return saves == 1; }, 3000));
    RunFor(0.3);
    EXPECT_TRUE(Shoot("question_answered"));
}

}  // namespace
}  // namespace Palquin::Testing
