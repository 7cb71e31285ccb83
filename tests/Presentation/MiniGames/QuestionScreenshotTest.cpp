// The question page drawn off screen, so its look can be checked by eye: with
// PALQUIN_SCREENSHOT_DIR set, the frames are written there as PNGs. Without
// fonts the drawing cannot be made and the test is skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "Platform/Render/DesktopWindow.h"
#include "Presentation/MiniGames/Tutorial/Tutorial.h"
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

TEST_F(QuestionScreenshotTest, AReviewedWrongAnswerAndTheTutorial) {
    Presentation::MiniGames::QuestionPage::InjectReview(page, root->container());
    auto reviewed = std::make_shared<Domain::Games::Questions::Question>(*question);
    auto given = std::make_shared<Q::Answer>();
    reviewed->correctAnswer = Right();  // a step comes without it; the round from the server has it
    given->answer = Other(Right());
    page.ui->Open(parent, {}, {}, reviewed, given, category, Q::QuestionViewMode::View);
    RunFrames(2);
    EXPECT_TRUE(Shoot("review_wrong"));
    page.ui->Close();
    RunFrame();
    page.ui->OpenTutorial(parent, {});
    RunFrames(2);
    EXPECT_TRUE(Shoot("tutorial_sample"));
    ASSERT_EQ(ui.Press(page.tutorial->SelectButton), UiDriver::PressResult::Pressed);
    RunFrames(2);
    EXPECT_TRUE(Shoot("tutorial_hint"));
}

}  // namespace
}  // namespace Palquin::Testing
