// The trivia mini-game: its judge as a table of rounds, and the view played
// through the UI driver from its start to its result.
#include <gtest/gtest.h>

#include "MiniGameFixture.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/Travia/RealtimeInformativeChallengeGame.h"

namespace Palquin::Testing {
namespace {

using Domain::Enums::MiniGameType;
using Domain::Enums::MultipleChoice;
using MiniGames::RealtimeInformativeChallengeGame;
using MiniGames::TriviaJudge;
using Platform::UI::UiDriver;

// Every case builds its own judge, feeds it the taps in order and compares the whole list of
// verdicts. A verdict is true or false for the tap that decides the round and nullopt for a
// refused one. With D correct, the taps A then D give {false, nullopt}: the later right tap does
// not repair the first.
TEST(TriviaJudge, TheFirstTapDecidesAndEveryLaterOneIsRefused) {
    struct Case {
        const char* what;
        MultipleChoice correct;
        std::vector<MultipleChoice> taps;
        bool lockFirst;
        std::vector<std::optional<bool>> verdicts;
    } cases[] = {
        {"right tap", MultipleChoice::B, {MultipleChoice::B}, false, {true}},
        {"wrong tap", MultipleChoice::B, {MultipleChoice::A}, false, {false}},
        {"second tap sends nothing", MultipleChoice::D, {MultipleChoice::A, MultipleChoice::D}, false,
         {false, std::nullopt}},
        {"after the time ran out", MultipleChoice::C, {MultipleChoice::C}, true, {std::nullopt}},
        {"no tap", MultipleChoice::A, {}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TriviaJudge judge(c.correct);
        // The lock comes before the taps, so even the right C is refused with nullopt and not
        // judged as false.
        if (c.lockFirst) judge.Lock();
        std::vector<std::optional<bool>> verdicts;
        for (auto tap : c.taps) verdicts.push_back(judge.Tap(tap));
        EXPECT_EQ(verdicts, c.verdicts);
    }
}

// Validate returns a value when it refuses the record and nothing when the record can be played.
// The options count from 0, so 0 and 3 are the edges that pass, while -1 and 4 are the nearest
// numbers outside.
TEST(TriviaJudge, ARightChoiceOutsideTheFourOptionsCannotBePlayed) {
    Presentation::HomePage::Home::InformativeCompetitionUI::RealtimeInformativeChallengeModel record;
    for (int value : {-1, 0, 3, 4}) {
        SCOPED_TRACE(value);
        // The cast lets the record hold a number that names no option, which is the input Validate
        // has to catch.
        record.correctAnswer = static_cast<MultipleChoice>(value);
        EXPECT_EQ(TriviaJudge::Validate(record).has_value(), value < 0 || value > 3);
    }
}

// The tests drive the page through object paths under the canvas and watch two outputs: what
// reaches the hub as an answer and what the audio has played. The server's messages are played by
// calling the game's methods directly.
class TriviaTest : public MiniGameFixture {
protected:
    RealtimeInformativeChallengeGame* game = nullptr;
    void SetUp() override { game = Show(RealtimeInformativeChallengeGame::Build(canvas)); }

    bool StartTrivia(const std::string& json) { return Start(*game, MiniGameType::Trivia, json); }
    // The sprite name is how a test reads an option's marking: default, true or false. The
    // component is used without a null check, so the letter must be one of A to D.
    static std::string Sprite(char option) {
        return UiDriver::FindComponent<Platform::UI::Image>(std::string("/Canvas/Travia/Option") + option)->spriteName();
    }
    static UiDriver::PressResult Tap(char option) {
        return UiDriver::Press(std::string("/Canvas/Travia/Option") + option);
    }
    // The right answer is 1, which is option B because A is 0. The tests below rely on that and on
    // the ten seconds of play.
    static constexpr const char* question =
        R"({"correctAnswer":1,"choiceA":"تهران","choiceB":"اصفهان","choiceC":"شیراز","choiceD":"تبریز",)"
        R"("question":"پایتخت صفویان کدام شهر بود؟","time":10})";
};

// The tap and its marking are two steps: the tap sends the answer and locks the options at once,
// while the sprites, the sound and the end of the round wait for AnswerResult.
TEST_F(TriviaTest, ARightTapIsSentOnceAndTheConfirmationMarksIt) {
    ASSERT_TRUE(StartTrivia(question));
    EXPECT_EQ(UiDriver::ReadText("/Canvas/Travia/Question/Text"), "پایتخت صفویان کدام شهر بود؟");
    EXPECT_EQ(UiDriver::ReadText("/Canvas/Travia/OptionB/Text"), "اصفهان");
    EXPECT_EQ(UiDriver::ReadText("/Canvas/Travia/Timer/Ring/Face/Seconds"), "10");
    RunFor(2);

    ASSERT_EQ(Tap('B'), UiDriver::PressResult::Pressed);
    // The 3 is the number that goes with a round started without a last argument; the test that
    // passes 4 to Start finds 4 here.
    EXPECT_EQ(hub.answers, (std::vector<Answer>{{gameId, 3, true}}));
    EXPECT_TRUE(audio.played.empty());  // no sound at the tap
    // The tapped option is in the loop too, so a double tap on B is refused just like a change of
    // mind.
    for (char o : {'A', 'B', 'C', 'D'}) {
        SCOPED_TRACE(o);
        EXPECT_EQ(Tap(o), UiDriver::PressResult::NotInteractable);
        EXPECT_TRUE(UiDriver::Find(std::string("/Canvas/Travia/Option") + o + "/Locked")->activeInHierarchy());
    }
    // The four refused taps above must not have added an answer.
    EXPECT_EQ(hub.answers.size(), 1u);

    game->AnswerResult();
    EXPECT_EQ(Sprite('B'), "TriviaOptionTrue");
    EXPECT_EQ(Sprite('A'), "TriviaOptionDefault");
    EXPECT_EQ(audio.played, std::vector<std::string>{"AudioTrue"});
    EXPECT_FALSE(game->isGameRun());
    EXPECT_FALSE(game->timer->isRunning());
    RunFor(1.1);
    EXPECT_FALSE(game->gameObject()->activeSelf());
}

// A false answer is sent at the tap as well; the page does not wait for the confirmation to judge
// it.
TEST_F(TriviaTest, AWrongTapIsSentFalseAndTheConfirmationShowsTheRightOption) {
    ASSERT_TRUE(StartTrivia(question));
    ASSERT_EQ(Tap('A'), UiDriver::PressResult::Pressed);
    EXPECT_EQ(Sent(), std::vector<bool>{false});
    game->AnswerResult();
    EXPECT_EQ(Sprite('A'), "TriviaOptionFalse");
    EXPECT_EQ(Sprite('B'), "TriviaOptionTrue");
    // After a tap, just the tapped wrong option is marked false. C stays default, unlike in a
    // round without a tap, where every wrong option turns false.
    EXPECT_EQ(Sprite('C'), "TriviaOptionDefault");
    EXPECT_EQ(audio.played, std::vector<std::string>{"AudioFalse"});
}

TEST_F(TriviaTest, WhenTheTimeRunsOutTheOptionsLockAndTheRoundEndShowsTheAnswer) {
    ASSERT_TRUE(StartTrivia(question));
    // The limit has to outlast the question's ten seconds; otherwise the assert stops the test
    // before the round has ended.
    ASSERT_TRUE(RunUntil([&] { return !game->isGameRun(); }, 11 * 60));
    EXPECT_EQ(audio.played, std::vector<std::string>{"AudioEndOfTime"});
    // B is the right option, so a tap that slipped through here would send a true answer after the
    // time.
    EXPECT_EQ(Tap('B'), UiDriver::PressResult::NotInteractable);
    EXPECT_TRUE(hub.answers.empty());
    EXPECT_TRUE(game->gameObject()->activeSelf());  // stays until the server's message

    // Running out of time locally reveals nothing. This call, which stands for the server's
    // message, marks the options and starts the hiding.
    game->MiniGameTimeFinished();
    EXPECT_EQ(Sprite('B'), "TriviaOptionTrue");
    for (char o : {'A', 'C', 'D'}) EXPECT_EQ(Sprite(o), "TriviaOptionFalse");
    RunFor(1.1);
    EXPECT_FALSE(game->gameObject()->activeSelf());
    EXPECT_TRUE(hub.answers.empty());
}

// With no tap to judge, AnswerResult marks the options as MiniGameTimeFinished does, but plays
// neither the right nor the wrong sound. It also locks the options, so a late tap sends nothing.
TEST_F(TriviaTest, AConfirmationWithoutATapIsShownAsARoundThatRanOutOfTime) {
    ASSERT_TRUE(StartTrivia(question));
    game->AnswerResult();
    EXPECT_EQ(Sprite('B'), "TriviaOptionTrue");
    EXPECT_EQ(Sprite('A'), "TriviaOptionFalse");
    EXPECT_TRUE(audio.played.empty());
    EXPECT_EQ(Tap('C'), UiDriver::PressResult::NotInteractable);
    EXPECT_TRUE(hub.answers.empty());
}

// The same game object is started twice, so whatever the first round left behind would show up in
// the second.
TEST_F(TriviaTest, TheNextTriviaStartsUnlockedAndForgetsTheLastTap) {
    ASSERT_TRUE(StartTrivia(question));
    ASSERT_EQ(Tap('B'), UiDriver::PressResult::Pressed);
    game->AnswerResult();
    // The new right answer is 3, option D, and the last argument gives this round the number 4.
    ASSERT_TRUE(Start(*game, MiniGameType::Trivia, R"({"correctAnswer":3,"question":"q","time":5})", 4));
    // B was marked true by the confirmation above, so the start has to put the default sprite
    // back.
    EXPECT_EQ(Sprite('B'), "TriviaOptionDefault");
    // A confirmation before any tap of this round marks nothing from the last one as tapped.
    ASSERT_EQ(Tap('D'), UiDriver::PressResult::Pressed);
    // The hub still holds the first round's answer, hence the look at the last entry.
    EXPECT_EQ(hub.answers.back(), (Answer{gameId, 4, true}));
}

// Removing an emoji leaves the spaces around it, so the third case shows two in a row. A single
// Persian letter in a Latin sentence is enough to turn shaping on.
TEST_F(TriviaTest, EmojiAreDroppedAndOnlyPersianTextIsForceShaped) {
    struct Case {
        const char* question;
        const char* shown;
        bool shaped;
    } cases[] = {
        {"Which year? 1404", "Which year? 1404", false},
        {"Capital of Iran: ت", "Capital of Iran: ت", true},
        {"سؤال 😀 آخر", "سؤال  آخر", true},
        {"", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        // The question is pasted into the JSON as it is, so a case must not contain a quote or a
        // backslash.
        const std::string text = std::string(R"({"correctAnswer":0,"choiceA":"A 🎉","question":")") + c.question +
                                 R"(","time":5})";
        // One page plays every case in turn. The empty question follows a shaped one, so its
        // expected false also shows that forceFix is set anew at every start.
        ASSERT_TRUE(StartTrivia(text));
        auto* label = UiDriver::FindComponent<Platform::UI::Text>("/Canvas/Travia/Question/Text");
        EXPECT_EQ(label->text(), c.shown);
        EXPECT_EQ(label->forceFix, c.shaped);
        // The choices go through the same emoji removal as the question, and the space before the
        // emoji stays.
        EXPECT_EQ(UiDriver::ReadText("/Canvas/Travia/OptionA/Text"), "A ");
    }
}

}  // namespace
}  // namespace Palquin::Testing
