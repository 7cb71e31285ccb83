// One question of a turn-based match from shown to answered, against the local
// world: a right answer, a wrong one, a time-out, the server's refusals, and
// replies that arrive after the page was closed.
#include <gtest/gtest.h>

#include <cmath>

#include "Platform/UI/Legibility.h"
#include "Presentation/Theme/Theme.h"
#include "QuestionPageFixture.h"

namespace Palquin::Testing {
namespace {

using Platform::UI::UiDriver;

class QuestionPlayerTest : public QuestionPageFixture {};

TEST_F(QuestionPlayerTest, ARightAnswerTurnsGreenIsSavedAndClosesThePageThreeSecondsLater) {
    Open();
    ASSERT_TRUE(page.ui->IsPlaying);
    EXPECT_EQ(page.player->question->Context(), question->question.value_or(""));
    EXPECT_EQ(page.player->resultGameViewer->questionNumber->text(), "۱/۳") << "the first of three, read right to left";
    // The row has a mark for each of the three questions from the start, not just for the answered
    // ones.
    EXPECT_EQ(page.player->resultGameViewer->previousAnswers.size(), 3u);
    ASSERT_TRUE(question->choiceA && !question->choiceA->empty());
    EXPECT_EQ(OptionOf(MultipleChoice::A)->text->text(), *question->choiceA);
    EXPECT_EQ(OptionOf(MultipleChoice::D)->text->text(), question->choiceD.value_or(""));

    const auto right = Right();
    ASSERT_EQ(Press(right), UiDriver::PressResult::Pressed);
    // The save callback marks the point where the server's verdict has been applied, so colours,
    // sounds and marks can be read from here on.
    ASSERT_TRUE(RunUntil([&] { return saves == 1; }));
    EXPECT_EQ(Look(right), "OptionCorrect");
    EXPECT_TRUE(answer->rightAnswered);
    EXPECT_EQ(answer->answer, right);
    // Guards the size() - 2 below, which would wrap round on an unsigned size if fewer than two
    // sounds had played.
    ASSERT_GE(audio.played.size(), 2u);
    EXPECT_EQ(audio.played[audio.played.size() - 2], "AudioTrue");
    const auto variant = audio.played.back();
    ASSERT_EQ(variant.rfind("AudioTrue", 0), 0u);
    // "AudioTrue" has nine letters, so "AudioTrue17" leaves "17". The plain sound comes first and
    // a numbered variant from 1 to 43 follows it.
    const int n = std::stoi(variant.substr(9));
    EXPECT_TRUE(n >= 1 && n <= 43) << variant;
    EXPECT_EQ(page.player->resultGameViewer->previousAnswers[0]->spriteName(), "AnswerMarkCorrect");
    // Once the answer is in, no booster may be used on this question.
    for (auto* booster : std::initializer_list<Q::QuestionBooster*>{
             page.useTwoWrongChoicesHint, page.allowAnsweringMultipleTimeHint, page.extraTime}) {
        EXPECT_FALSE(booster->Button->interactable());
    }
    EXPECT_FALSE(page.player->timer->isRunning());

    // Still open after 2.5 s: the player gets time to see the verdict before the page closes by
    // itself.
    RunFor(2.5);
    EXPECT_TRUE(hides.empty());
    ASSERT_TRUE(RunUntil([&] { return !hides.empty(); }));
    // False means an ordinary close, as opposed to the true that ForceClose reports.
    EXPECT_EQ(hides, std::vector<bool>{false});
    EXPECT_FALSE(page.ui->isOpen());
    EXPECT_FALSE(page.ui->viewMode().has_value());
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(Sent("TurnBasedGames/Answer"), 1u);
}

// What a player sees behind each answer: the answer colour, set off from the
// page and from the question's white card, until the verdict colours the
// chosen and the right one.
TEST_F(QuestionPlayerTest, AnswersStandOffThePageAndTheVerdictColoursThem) {
    namespace Palette = Presentation::Theme::Palette;
    // Gives the colour found behind an option's text as it is shown. A text that is not among the
    // readings gives the clear colour instead.
    auto backdrop = [&](MultipleChoice choice) {
        const auto readings = Platform::UI::Legibility::ReadShownTexts();
        auto it = readings.find(OptionOf(choice)->text);
        return it == readings.end() ? Platform::UI::Color::clear() : it->second.backdrop;
    };
    // Compares red, green and blue within 0.01 and leaves alpha out, so rounding in the colours
    // does not fail the test.
    auto near = [](Platform::UI::Color a, Platform::UI::Color b) {
        return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f && std::abs(a.b - b.b) < 0.01f;
    };
    Open();
    for (auto choice : {MultipleChoice::A, MultipleChoice::B, MultipleChoice::C, MultipleChoice::D}) {
        SCOPED_TRACE(static_cast<int>(choice));
        EXPECT_TRUE(near(backdrop(choice), Palette::answer));
        EXPECT_FALSE(near(backdrop(choice), Palette::surface));
        EXPECT_FALSE(near(backdrop(choice), Palette::background));
    }
    const auto right = Right();
    ASSERT_EQ(Press(Other(right)), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntil([&] { return saves == 1; }));
    EXPECT_TRUE(near(backdrop(right), Palette::success));
    EXPECT_TRUE(near(backdrop(Other(right)), Palette::danger));
}

TEST_F(QuestionPlayerTest, AWrongAnswerShowsBothColoursAndIsSavedAsWrong) {
    Open();
    const auto right = Right();
    const auto wrong = Other(right);
    ASSERT_EQ(Press(wrong), UiDriver::PressResult::Pressed);
    // A second press while the first is on its way (behind the progress box).
    EXPECT_EQ(ui.Press(OptionOf(right)->button, UiDriver::Cover::Ignore), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(RunUntil([&] { return saves == 1; }));
    EXPECT_EQ(Look(wrong), "OptionWrong");
    EXPECT_EQ(Look(right), "OptionCorrect");
    // A wrong answer ends on this sound, without a numbered variant after it.
    EXPECT_EQ(audio.played.back(), "AudioFalse");
    EXPECT_FALSE(answer->rightAnswered);
    EXPECT_EQ(answer->answer, wrong);
    EXPECT_EQ(page.player->resultGameViewer->previousAnswers[0]->spriteName(), "AnswerMarkWrong");
    EXPECT_EQ(Sent("TurnBasedGames/Answer"), 1u) << "only the first press is sent";
    ASSERT_TRUE(RunUntil([&] { return !hides.empty(); }));
}

TEST_F(QuestionPlayerTest, ATimeOutAsksForTheRightAnswerAndSavesNoChoice) {
    Open();
    // Nobody presses, so the countdown runs out. The page does not know the right choice by itself
    // and has to ask the server before it can colour the options.
    ASSERT_TRUE(RunUntil([&] { return Sent("TurnBasedGames/GetCorrectAnswer") == 1; }, 2000));
    EXPECT_TRUE(page.player->messageHandler->Canvas->childCount() >= 1);
    auto* message = page.player->messageHandler->Canvas->GetComponentInChildren<Q::Message>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->Text->text(), "زمانت تموم شد");
    ASSERT_TRUE(RunUntil([&] { return saves == 1; }));
    const auto right = Right();
    for (auto key : {MultipleChoice::A, MultipleChoice::B, MultipleChoice::C, MultipleChoice::D}) {
        // With no choice made, the three other options are all coloured wrong, unlike a wrong
        // press, which the tests read on the chosen option.
        EXPECT_EQ(Look(key), key == right ? "OptionCorrect" : "OptionWrong");
    }
    EXPECT_FALSE(answer->rightAnswered);
    // An empty choice is how a time-out differs from a wrong answer in the saved object.
    EXPECT_FALSE(answer->answer.has_value());
    EXPECT_EQ(Sent("TurnBasedGames/Answer"), 0u);
    // The options take no press any more.
    EXPECT_EQ(Press(right), UiDriver::PressResult::Pressed);
    RunFrames(3);
    EXPECT_EQ(Sent("TurnBasedGames/Answer"), 0u);
    ASSERT_TRUE(RunUntil([&] { return !hides.empty(); }));
    EXPECT_EQ(hides, std::vector<bool>{false});
}

TEST_F(QuestionPlayerTest, TheServersTimeUpEndsTheQuestionAsWrongWithItsOwnText) {
    // Both result codes must end the question in the same way. The page is opened twice in one
    // test, so saves, hides and answer are reset for each pass.
    for (int code : {11, 39}) {
        SCOPED_TRACE(code);
        // The fault applies once, so each pass sets its own.
        world->SetFault("TurnBasedGames/Answer", {.resultCode = code, .message = "وقت تمام شد", .times = 1});
        saves = 0;
        hides.clear();
        Open();
        ASSERT_EQ(Press(Right()), UiDriver::PressResult::Pressed);
        ASSERT_TRUE(RunUntil([&] { return saves == 1; }));
        EXPECT_FALSE(answer->rightAnswered);
        // Even though the right option was pressed, the choice is not kept when the server says
        // the time is up.
        EXPECT_FALSE(answer->answer.has_value());
        auto* message = page.player->messageHandler->Canvas->GetComponentInChildren<Q::Message>();
        ASSERT_NE(message, nullptr);
        // The server's message is shown here, not the page's own time-out text.
        EXPECT_EQ(message->Text->text(), "وقت تمام شد");
        ASSERT_TRUE(RunUntil([&] { return !hides.empty(); }));
        answer = std::make_shared<Q::Answer>();
    }
}

TEST_F(QuestionPlayerTest, BackWhileAnsweringIsRefused) {
    Open();
    // Close is ignored while a question is being answered, and the hide callback stays silent;
    // ForceClose is the way out in that state.
    page.ui->Close();
    RunFrame();
    EXPECT_TRUE(page.ui->isOpen());
    EXPECT_TRUE(hides.empty());
}

TEST_F(QuestionPlayerTest, AnAnswerThatArrivesAfterAForcedCloseWritesNothing) {
    world->SetFault("TurnBasedGames/Answer", {.delay = std::chrono::milliseconds(200), .times = 1});
    Open();
    ASSERT_EQ(Press(Right()), UiDriver::PressResult::Pressed);
    // One frame lets the press take effect, while the 200 ms delay keeps the reply from coming
    // before the close.
    RunFrame();
    page.ui->ForceClose();
    // ForceClose reports at once, without a frame in between.
    EXPECT_EQ(hides, std::vector<bool>{true});
    ASSERT_TRUE(RunUntil([&] { return Idle(); }, 5000));
    // Longer than the pause after a normal verdict, so a close still scheduled by the late reply
    // would have shown up as a second entry.
    RunFor(4);
    EXPECT_EQ(saves, 0);
    EXPECT_FALSE(answer->rightAnswered);
    EXPECT_FALSE(answer->answer.has_value());
    EXPECT_EQ(hides, std::vector<bool>{true}) << "no second close";
    EXPECT_NE(Look(Right()), "OptionCorrect");

    // A later normal opening reports a normal close again.
    hides.clear();
    answer = std::make_shared<Q::Answer>();
    // Opened for viewing, where Close is allowed. The forced flag of the earlier close must not
    // carry over, so false is expected.
    page.ui->Open(parent, [this] { ++saves; }, [this](bool forced) { hides.push_back(forced); }, question, answer,
                  category, Q::QuestionViewMode::View);
    page.ui->Close();
    EXPECT_EQ(hides, std::vector<bool>{false});
}

TEST_F(QuestionPlayerTest, ARightAnswerQueryThatArrivesAfterTheCloseIsDropped) {
    world->SetFault("TurnBasedGames/GetCorrectAnswer", {.delay = std::chrono::milliseconds(200), .times = 1});
    Open();
    // The request is counted while its reply is still held back by the delay, so the close below
    // falls between the two.
    ASSERT_TRUE(RunUntil([&] { return Sent("TurnBasedGames/GetCorrectAnswer") == 1; }, 2000));
    page.ui->ForceClose();
    ASSERT_TRUE(RunUntil([&] { return Idle(); }, 5000));
    RunFor(4);
    // The late reply must not save either: the forced close has already ended this question.
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(hides, std::vector<bool>{true});
}

}  // namespace
}  // namespace Palquin::Testing
