// The three addends mini-game: its judge as a table of rounds, and the view
// played through the UI driver from its start to its result.
#include <gtest/gtest.h>

#include "MiniGameFixture.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/ThreeAddends/RealtimeThreeAddendsGame.h"

namespace Palquin::Testing {
namespace {

using Domain::Enums::MiniGameType;
using MiniGames::RealtimeThreeAddendsGame;
using MiniGames::ThreeAddendsJudge;
using MiniGames::TripleAddendsQuestion;
using Platform::UI::UiDriver;

// The verdict comes when the number of picks reaches three. In the take-back row 2, 3 and 7 make
// 12 and give false; after the 7 is returned, picking 5 makes 10 and gives true.
TEST(ThreeAddendsJudge, TheThirdPickIsJudgedByItsSum) {
    // A move is a button and its value to pick, or a button to take back (value none).
    struct Move {
        int button;
        std::optional<int> value;
    };
    struct Case {
        const char* what;
        int target;
        std::vector<Move> moves;
        // One entry for each move, take-backs included, so the two lists line up.
        std::vector<std::optional<bool>> verdicts;
    } cases[] = {
        {"2 + 3 + 5 = 10", 10, {{0, 2}, {1, 3}, {2, 5}}, {std::nullopt, std::nullopt, true}},
        {"3 + 5 + 7 is not 10", 10, {{1, 3}, {2, 5}, {3, 7}}, {std::nullopt, std::nullopt, false}},
        {"a number taken back is not counted", 10,
         {{0, 2}, {1, 3}, {0, {}}, {3, 7}, {4, 0}},
         {std::nullopt, std::nullopt, std::nullopt, std::nullopt, true}},
        {"taken back from three and picked again judges again", 10,
         {{0, 2}, {1, 3}, {3, 7}, {3, {}}, {2, 5}},
         {std::nullopt, std::nullopt, false, std::nullopt, true}},
        {"a fourth pick judges nothing", 10, {{0, 2}, {1, 3}, {2, 5}, {3, 7}}, {std::nullopt, std::nullopt, true, std::nullopt}},
        {"negative numbers", -4, {{0, -5}, {1, 3}, {2, -2}}, {std::nullopt, std::nullopt, true}},
        {"taking back what was never picked", 10, {{5, {}}, {0, 2}, {1, 3}, {2, 5}},
         {std::nullopt, std::nullopt, std::nullopt, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The judge carries its picks from move to move, so each row needs its own.
        ThreeAddendsJudge judge(c.target);
        std::vector<std::optional<bool>> verdicts;
        for (const auto& m : c.moves) {
            if (m.value) {
                verdicts.push_back(judge.Pick(m.button, *m.value));
            } else {
                judge.Unpick(m.button);
                // Taking a number back yields no verdict to record; the empty entry keeps the
                // positions aligned with the moves.
                verdicts.push_back(std::nullopt);
            }
        }
        EXPECT_EQ(verdicts, c.verdicts);
    }
}

TEST(ThreeAddendsJudge, FewerNumbersThanButtonsCannotBePlayed) {
    TripleAddendsQuestion record;
    for (std::size_t n : {0u, 8u, 9u, 12u}) {
        SCOPED_TRACE(n);
        // The values are all 1 because only their count matters here: with nine buttons, 0 and 8
        // numbers are refused while 9 and 12 are accepted.
        record.numbers.assign(n, 1);
        EXPECT_EQ(ThreeAddendsJudge::Validate(record, 9).has_value(), n < 9);
    }
}

class ThreeAddendsTest : public MiniGameFixture {
protected:
    RealtimeThreeAddendsGame* game = nullptr;
    void SetUp() override { game = Show(RealtimeThreeAddendsGame::Build(canvas)); }

    bool StartAddends(const std::string& json) { return Start(*game, MiniGameType::ThreeAddends, json); }
    static std::string Path(int i) { return "/Canvas/ThreeAddends/Unit" + std::to_string(i); }
    static UiDriver::PressResult Tap(int i) { return UiDriver::Press(Path(i)); }
    // Reads the text of one of the three response slots; a free slot reads as an empty string.
    static std::string Slot(int i) { return UiDriver::ReadText("/Canvas/ThreeAddends/Response" + std::to_string(i)); }
    Platform::UI::Color ColorOf(int i) const { return game->units[static_cast<std::size_t>(i)]->image->color; }
    // Button i shows the number at index i, so buttons 0, 1 and 2 hold 2, 3 and 5, which make the
    // target 10, and button 3 holds 7.
    static constexpr const char* round = R"({"numbers":[2,3,5,7,1,4,6,8,9],"result":10,"time":20})";
};

TEST_F(ThreeAddendsTest, ThreeNumbersMakingTheTargetSendTrueAndTheConfirmationColoursThem) {
    ASSERT_TRUE(StartAddends(round));
    EXPECT_EQ(UiDriver::ReadText("/Canvas/ThreeAddends/Answer"), "10");
    EXPECT_EQ(UiDriver::ReadText(Path(3)), "7");

    ASSERT_EQ(Tap(0), UiDriver::PressResult::Pressed);
    ASSERT_EQ(Tap(1), UiDriver::PressResult::Pressed);
    EXPECT_EQ(ColorOf(0), game->colors->Select);
    EXPECT_EQ(Slot(0), "2");
    EXPECT_EQ(Slot(1), "3");
    EXPECT_TRUE(hub.answers.empty());
    ASSERT_EQ(Tap(2), UiDriver::PressResult::Pressed);
    EXPECT_EQ(hub.answers, (std::vector<Answer>{{gameId, 3, true}}));
    // The third pick plays the verdict sound in place of a click.
    EXPECT_EQ(audio.played, (std::vector<std::string>{"AudioClick", "AudioClick", "AudioTrue"}));
    EXPECT_EQ(Slot(2), "5");
    EXPECT_EQ(ColorOf(2), game->colors->Default);  // until the server's reply

    game->AnswerResult();
    // The verdict was sent at the third tap, but the three buttons take its colour only with the
    // reply.
    for (int i : {0, 1, 2}) EXPECT_EQ(ColorOf(i), game->colors->True) << i;
    EXPECT_EQ(ColorOf(3), game->colors->Default);
    ASSERT_EQ(Tap(3), UiDriver::PressResult::Pressed);
    // Once the reply has come, a further tap reaches the button but adds no pick and sends
    // nothing.
    EXPECT_EQ(hub.answers.size(), 1u);
    RunFor(1.1);
    EXPECT_FALSE(game->gameObject()->activeSelf());
}

TEST_F(ThreeAddendsTest, AWrongSumSendsFalse) {
    ASSERT_TRUE(StartAddends(round));
    // Buttons 1, 2 and 3 hold 3, 5 and 7, which make 15 instead of 10.
    for (int i : {1, 2, 3}) ASSERT_EQ(Tap(i), UiDriver::PressResult::Pressed);
    EXPECT_EQ(Sent(), std::vector<bool>{false});
    EXPECT_EQ(audio.played.back(), "AudioFalse");
    game->AnswerResult();
    for (int i : {1, 2, 3}) EXPECT_EQ(ColorOf(i), game->colors->False) << i;
}

TEST_F(ThreeAddendsTest, ANumberTakenBackFreesItsSlotForTheNextPick) {
    ASSERT_TRUE(StartAddends(round));
    ASSERT_EQ(Tap(0), UiDriver::PressResult::Pressed);
    ASSERT_EQ(Tap(1), UiDriver::PressResult::Pressed);
    // A second tap on a picked button takes its number back.
    ASSERT_EQ(Tap(0), UiDriver::PressResult::Pressed);
    EXPECT_EQ(audio.played.back(), "AudioBack");
    EXPECT_EQ(Slot(0), "");
    EXPECT_EQ(ColorOf(0), game->colors->Default);
    ASSERT_EQ(Tap(3), UiDriver::PressResult::Pressed);
    // The next pick goes into the first slot, which was freed, while the 3 keeps its place in the
    // second; slots do not shift when a number is returned.
    EXPECT_EQ(Slot(0), "7");
    EXPECT_EQ(Slot(1), "3");
    EXPECT_EQ(game->numberSelected, 2);
    EXPECT_TRUE(hub.answers.empty());

    // Back from three and picked again before the reply: judged again.
    ASSERT_EQ(Tap(4), UiDriver::PressResult::Pressed);  // 7 + 3 + 1
    // Tapping button 4 again returns the 1, leaving 7 and 3, so the next pick is once more a third
    // one.
    ASSERT_EQ(Tap(4), UiDriver::PressResult::Pressed);
    ASSERT_EQ(Tap(7), UiDriver::PressResult::Pressed);  // 7 + 3 + 8
    // The sums are 11 and 18, neither of them 10, and each time the count reached three a verdict
    // was sent.
    EXPECT_EQ(Sent(), (std::vector<bool>{false, false}));
    // A fourth pick is taken and judges nothing.
    ASSERT_EQ(Tap(5), UiDriver::PressResult::Pressed);
    EXPECT_EQ(Sent(), (std::vector<bool>{false, false}));
    // The extra number is marked as selected like an ordinary pick, although it sends nothing.
    EXPECT_EQ(ColorOf(5), game->colors->Select);
}

TEST_F(ThreeAddendsTest, ANegativeNumberInASlotShowsItsSign) {
    // The three picks below make -5 + 3 - 2 = -4, which is the target, so negative numbers also
    // have to add up correctly.
    ASSERT_TRUE(StartAddends(R"({"numbers":[-5,3,-2,1,1,1,1,1,1],"result":-4,"time":20})"));
    ASSERT_EQ(Tap(0), UiDriver::PressResult::Pressed);
    ASSERT_EQ(Tap(1), UiDriver::PressResult::Pressed);
    auto* slot = game->responses[0];
    EXPECT_EQ(Slot(0), "-5");
    // The slot's colour follows the sign of its number: the first holds -5 and the second 3.
    EXPECT_EQ(slot->ColorText->color, slot->Negative);
    EXPECT_EQ(game->responses[1]->ColorText->color, slot->Positive);
    ASSERT_EQ(Tap(2), UiDriver::PressResult::Pressed);
    EXPECT_EQ(Sent(), std::vector<bool>{true});
}

TEST_F(ThreeAddendsTest, WhenTheTimeRunsOutThePicksTurnWrongAndNothingIsSent) {
    ASSERT_TRUE(StartAddends(R"({"numbers":[2,3,5,7,1,4,6,8,9],"result":10,"time":3})"));
    ASSERT_EQ(Tap(0), UiDriver::PressResult::Pressed);
    ASSERT_EQ(Tap(1), UiDriver::PressResult::Pressed);
    // The view ends the round from its own three-second timer; no call from the server side is
    // made before this point.
    ASSERT_TRUE(RunUntil([&] { return !game->isGameRun(); }, 4 * 60));
    EXPECT_EQ(ColorOf(0), game->colors->False);
    EXPECT_EQ(ColorOf(1), game->colors->False);
    // Only the two picked buttons are marked wrong; one that was not picked keeps its default
    // colour.
    EXPECT_EQ(ColorOf(2), game->colors->Default);
    ASSERT_EQ(Tap(2), UiDriver::PressResult::Pressed);
    EXPECT_TRUE(hub.answers.empty());
    // The server's end of time comes after the view's own and must leave the result as it was.
    game->MiniGameTimeFinished();
    EXPECT_EQ(ColorOf(1), game->colors->False);

    // The next round starts clean.
    ASSERT_TRUE(Start(*game, MiniGameType::ThreeAddends, round, 5));
    EXPECT_EQ(ColorOf(0), game->colors->Default);
    EXPECT_EQ(Slot(0), "");
    EXPECT_EQ(game->numberSelected, 0);
}

}  // namespace
}  // namespace Palquin::Testing
