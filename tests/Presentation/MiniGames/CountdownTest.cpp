// The question countdown, its messages and the answer marks.
#include <gtest/gtest.h>

#include <cmath>

#include "Presentation/HomePage/RealTimeCompetitionUI/MiniGameFixture.h"
#include "Presentation/MiniGames/QuestionWidgets.h"

namespace Palquin::Testing {
namespace {

namespace Q = Presentation::MiniGames;
using Platform::Engine::GameObject;

// Checks the countdown's arithmetic on plain numbers, then sees the same rules at work in a timer
// widget as its label, sprite, bar width and sound while simulated time passes. The timer gets its
// services and end action first, is then started, and either runs to a single end or is stopped
// without one. The last tests cover the marks for earlier answers and the short messages, whose
// removal also depends on elapsed time.
TEST(CountdownLabel, RoundsToTheNearestSecondAHalfToTheEvenNeighbour) {
    struct Case {
        double remaining;
        const char* shown;
    };
    // Halves go to the even number, so 3.5 shows 4 but 2.5 shows 2, and 0.5 already shows 0. A
    // value that is not a number shows 0 as well.
    for (const auto& c : std::vector<Case>{{10, "10"}, {9.51, "10"}, {9.49, "9"}, {3.5, "4"}, {2.5, "2"},
                                           {0.5, "0"}, {1.5, "2"}, {0.49, "0"}, {0, "0"},
                                           {std::nan(""), "0"}}) {
        SCOPED_TRACE(c.remaining);
        EXPECT_EQ(Q::Countdown::Label(c.remaining), c.shown);
    }
}

TEST(CountdownDanger, StartsBelowThirtyFivePercentOfTheTime) {
    struct Case {
        double remaining;
        double total;
        bool danger;
    };
    // The limit is strict: 3.5 of 10 and 7 of 20 are exactly the share and not yet danger. In
    // single precision 0.35 is about 0.349999994, which puts the limit for 10 s near 3.49999994,
    // between the two close values below. With no total time there is no danger, even at zero.
    for (const auto& c : std::vector<Case>{{10, 10, false},
                                           {3.5, 10, false},
                                           {3.4999, 10, true},
                                           // The share is 0.35 in single precision: a hair below 3.5 s of 10.
                                           {3.49999997, 10, false},
                                           {3.49999990, 10, true},
                                           {7, 20, false},
                                           {6.99, 20, true},
                                           {0, 10, true},
                                           {0, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.remaining << " of " << c.total);
        EXPECT_EQ(Q::Countdown::InDanger(c.remaining, c.total), c.danger);
    }
}

TEST(CountdownBar, IsTheShareOfTimeLeftAndEmptyForNoTime) {
    EXPECT_FLOAT_EQ(Q::Countdown::BarWidth(600, 5, 10), 300);
    EXPECT_FLOAT_EQ(Q::Countdown::BarWidth(600, 10, 10), 600);
    // A total of zero or less gives an empty bar, which keeps a division by zero out of the width.
    EXPECT_EQ(Q::Countdown::BarWidth(600, 0, 0), 0);
    EXPECT_EQ(Q::Countdown::BarWidth(600, 3, -1), 0);
}

class QuestionTimerTest : public MiniGameFixture {
protected:
    Q::QuestionTimer* timer = nullptr;
    // A count and not a flag, so that an end action run twice would be noticed.
    int ended = 0;

    void SetUp() override {
        timer = Q::QuestionWidgets::BuildTimer(canvas, 100);
        timer->InjectServices(audio);
        // Set before any test starts the timer, because a countdown of zero runs this action
        // inside Beginning.
        timer->SetAction([this] { ++ended; });
    }
    std::string Seconds() const { return timer->Text->text(); }
    float Bar() const { return timer->TimerImage->rectTransform().sizeDelta.x; }
    // The background's width is the measure of a full bar, so the tests need no fixed pixel size.
    float FullBar() const { return timer->TimerBG->rectTransform().sizeDelta.x; }
    std::string Look() const { return timer->TimerImage->spriteName(); }
};

TEST_F(QuestionTimerTest, ATenSecondQuestionTurnsRedBelowThreeAndAHalfSecondsAndEndsOnce) {
    timer->Beginning(10);
    EXPECT_EQ(Seconds(), "10");
    EXPECT_FLOAT_EQ(Bar(), FullBar());
    EXPECT_EQ(Look(), "QuestionTimerGreen");

    // The steps stay clear of the limit of 3.5 s: 6.4 s leaves about 3.6, and the next 0.2 s
    // leaves about 3.4.
    RunFor(6.4);  // about 3.6 s left
    EXPECT_EQ(Look(), "QuestionTimerGreen");
    EXPECT_FALSE(timer->AudioSource->isPlaying());
    // Compared with the timer's own remaining time, since whole frames need not add up to exactly
    // 6.4 s.
    EXPECT_NEAR(Bar(), FullBar() * timer->RemainingTime() / 10, 0.01);

    RunFor(0.2);  // below 3.5 s
    EXPECT_EQ(Look(), "QuestionTimerRed");
    EXPECT_TRUE(timer->AudioSource->isPlaying());
    EXPECT_TRUE(timer->AudioSource->loop);
    EXPECT_LE(std::stoi(Seconds()), 3);

    ASSERT_TRUE(RunUntil([&] { return ended > 0; }));
    EXPECT_EQ(Seconds(), "0");
    EXPECT_EQ(Bar(), 0);
    EXPECT_FALSE(timer->AudioSource->isPlaying());
    // Running on past the end would expose a second call of the end action or a second end sound.
    RunFor(1);
    EXPECT_EQ(ended, 1);
    // The looping sound of the red phase plays on the timer's own source and does not appear in
    // this list.
    EXPECT_EQ(audio.played, std::vector<std::string>{"AudioEndOfTime"});
}

TEST_F(QuestionTimerTest, ACountdownOfZeroSecondsEndsAtOnceWithAnEmptyBar) {
    timer->Beginning(0);
    // No frame has run yet, so the end action is called from within Beginning itself.
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(Seconds(), "0");
    EXPECT_EQ(Bar(), 0);
    EXPECT_FALSE(std::isnan(Bar()));
    EXPECT_FALSE(timer->isRunning());
    RunFrames(3);
    EXPECT_EQ(ended, 1);
}

TEST_F(QuestionTimerTest, ExtraTimeWhileRedIsGreenFullAndSilentAgain) {
    timer->Beginning(10);
    // Leaves about 2 s of 10, well below the red limit of 3.5.
    RunFor(8);
    ASSERT_EQ(Look(), "QuestionTimerRed");
    ASSERT_TRUE(timer->AudioSource->isPlaying());

    // The new time replaces what was left and becomes the new total: the label shows 15, not 17,
    // and the bar is full again.
    timer->Extra(15);
    EXPECT_EQ(Look(), "QuestionTimerGreen");
    EXPECT_FALSE(timer->AudioSource->isPlaying());
    RunFrame();
    EXPECT_EQ(Seconds(), "15");
    EXPECT_NEAR(Bar(), FullBar(), FullBar() * 0.01);

    // The red limit follows the new total: 35 percent of 15 s is 5.25 s, so 6 s left is still
    // green.
    RunFor(9);  // 6 s of 15 left: not yet red
    EXPECT_EQ(Look(), "QuestionTimerGreen");
    EXPECT_EQ(ended, 0);
    ASSERT_TRUE(RunUntil([&] { return ended > 0; }));
}

TEST_F(QuestionTimerTest, StopKeepsTheLabelAndBarAndRunsNoEndAction) {
    timer->Beginning(10);
    RunFor(8);
    const auto seconds = Seconds();
    const float bar = Bar();
    timer->Stop();
    EXPECT_FALSE(timer->AudioSource->isPlaying());
    // Longer than the 2 s that were left, so a timer still running would have ended by now.
    RunFor(5);
    EXPECT_EQ(Seconds(), seconds);
    EXPECT_EQ(Bar(), bar);
    EXPECT_EQ(ended, 0);
}

class QuestionMarksTest : public MiniGameFixture {};

TEST_F(QuestionMarksTest, TheLastVerdictIsTheQuestionAskedAndIsNotDrawn) {
    auto* viewer = Q::QuestionWidgets::BuildResultGameViewer(canvas, 0);
    viewer->Init(3);
    viewer->ShowQuestionNumber(1, 3);
    EXPECT_EQ(viewer->questionNumber->text(), "۱/۳");
    viewer->ShowQuestionNumber(2, 5);
    EXPECT_EQ(viewer->questionNumber->text(), "۲/۵");

    const auto looks = [&] {
        std::vector<std::string> out;
        for (auto* mark : viewer->previousAnswers) out.push_back(mark->spriteName());
        return out;
    };
    // The last entry stands for the question being asked, so its mark stays empty whatever its
    // value: true, false, true draws correct, wrong, empty.
    viewer->ShowPreviousAnswers({true, false, true});
    EXPECT_EQ(looks(), (std::vector<std::string>{"AnswerMarkCorrect", "AnswerMarkWrong", "AnswerMarkEmpty"}));
    // Fills the mark that is still empty, here the third, and leaves the earlier ones alone.
    viewer->SetAnswer(true);
    EXPECT_EQ(looks(), (std::vector<std::string>{"AnswerMarkCorrect", "AnswerMarkWrong", "AnswerMarkCorrect"}));
    viewer->SetAnswer(false);  // no empty mark left: nothing changes
    EXPECT_EQ(looks().back(), "AnswerMarkCorrect");

    // Starting again with no questions also removes the three earlier marks; the container's
    // children are counted after a frame.
    viewer->Init(0);
    RunFrame();
    EXPECT_TRUE(viewer->previousAnswers.empty());
    EXPECT_EQ(viewer->previousAnswersContainer->childCount(), 0);
}

TEST_F(QuestionMarksTest, EachMessageShowsForItsOwnOneAndAHalfSeconds) {
    auto* handler = Q::QuestionWidgets::BuildMessageHandler(canvas);
    auto* first = handler->Get(Q::MessageHandler::MessageType::TimeIsOver, "زمانت تموم شد");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Text->text(), "زمانت تموم شد");
    RunFor(1);
    auto* second = handler->Get(Q::MessageHandler::MessageType::Lose, "دوم");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(handler->Canvas->childCount(), 2);
    // The first message is now 1.6 s old and gone, while the second, at 0.6 s, stays. After one
    // more second the second has also passed 1.5 s.
    RunFor(0.6);
    EXPECT_EQ(handler->Canvas->childCount(), 1);
    RunFor(1);
    EXPECT_EQ(handler->Canvas->childCount(), 0);
    // The value 7 names no message type, so the result is null and nothing is added to the canvas.
    EXPECT_EQ(handler->Get(static_cast<Q::MessageHandler::MessageType>(7), "x"), nullptr);
    EXPECT_EQ(handler->Canvas->childCount(), 0);
}

}  // namespace
}  // namespace Palquin::Testing
