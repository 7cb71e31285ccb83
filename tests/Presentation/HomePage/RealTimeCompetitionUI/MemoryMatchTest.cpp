// The memory match mini-game: its judge as a table of rounds, and the view
// played through the UI driver from its start to its result.
#include <gtest/gtest.h>

#include "MiniGameFixture.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/CardGames/MemoryMatch/RealtimeMemoryMatchGame.h"

namespace Palquin::Testing {
namespace {

using Domain::Enums::MiniGameType;
using MiniGames::MemoryMatchItemView;
using MiniGames::MemoryMatchJudge;
using MiniGames::MemoryMatchQuestion;
using MiniGames::RealtimeMemoryMatchGame;
using Platform::UI::UiDriver;
using Move = MemoryMatchJudge::Move;

// Each case taps its cards in order on one judge and rebuilds the step list from the outcomes, so
// a round is compared as a whole. Pictures are listed by card index: in {1, 2, 1, 2} cards 0 and 2
// match. With seven cards the 4 has no partner, so the third pair, 7 / 2 rounded down, already
// wins.
TEST(MemoryMatchJudge, PairsStayUpAllPairsWinAndAMismatchLoses) {
    struct Step {
        int tap;
        Move move;
        // Empty means the tap decides nothing, true that the last pair was found, false that the
        // tap made a mismatch.
        std::optional<bool> verdict;
        // EXPECT_EQ compares the two vectors of steps through this operator.
        bool operator==(const Step&) const = default;
    };
    struct Case {
        const char* what;
        std::vector<std::int32_t> pictures;
        std::vector<Step> steps;
    } cases[] = {
        {"two pairs found", {1, 2, 1, 2},
         {{0, Move::Opened, {}}, {2, Move::Pair, {}}, {1, Move::Opened, {}}, {3, Move::Pair, true}}},
        {"a mismatch sends false", {1, 2, 1, 2}, {{0, Move::Opened, {}}, {1, Move::Mismatch, false}}},
        {"each later mismatch sends false again", {1, 2, 3, 1, 2, 3},
         {{0, Move::Opened, {}}, {1, Move::Mismatch, false}, {2, Move::Opened, {}}, {3, Move::Mismatch, false}}},
        {"after a mismatch no win is left", {1, 2, 1, 2},
         {{0, Move::Opened, {}}, {1, Move::Mismatch, false}, {2, Move::Opened, {}}, {3, Move::Mismatch, false}}},
        {"seven cards: three pairs win", {1, 1, 2, 2, 3, 3, 4},
         {{0, Move::Opened, {}}, {1, Move::Pair, {}}, {2, Move::Opened, {}}, {3, Move::Pair, {}}, {4, Move::Opened, {}},
          {5, Move::Pair, true}}},
        {"the open card and a found pair take no tap", {1, 2, 1, 2},
         {{0, Move::Opened, {}}, {0, Move::Refused, {}}, {2, Move::Pair, {}}, {2, Move::Refused, {}},
          {0, Move::Refused, {}}}},
        {"a card off the board", {1, 1}, {{5, Move::Refused, {}}, {-1, Move::Refused, {}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A judge remembers the open card and the pairs found, so each case needs a new one.
        MemoryMatchJudge judge(c.pictures);
        std::vector<Step> got;
        for (const auto& s : c.steps) {
            auto outcome = judge.Tap(s.tap);
            // The tap is copied from the expected step, so a difference can only lie in the move
            // or the verdict.
            got.push_back({s.tap, outcome.move, outcome.verdict});
        }
        EXPECT_EQ(got, c.steps);
    }
}

// Validate gives back a value when it refuses a record and nothing when it accepts one. Apart from
// its named defect each bad record is kept plausible. The 65536 x 65536 board has no pictures on
// purpose: its product is 2^32, whose low 32 bits are 0, so a count cut to 32 bits would agree
// with the empty list.
TEST(MemoryMatchJudge, ARecordThatDoesNotFitItsBoardIsRefused) {
    // Stands in for the picture lookup: ids 0 to 11 exist, so 40 does not.
    auto known = [](int id) { return id >= 0 && id < 12; };
    struct Case {
        const char* what;
        // The values run in the order pictures, show time, columns, rows, play time.
        MemoryMatchQuestion record;
        bool refused;
    } cases[] = {
        {"a 2 x 2 board", {{1, 2, 1, 2}, 1, 2, 2, 10}, false},
        {"seven cards in a row", {{1, 1, 2, 2, 3, 3, 4}, 1, 7, 1, 10}, false},
        {"fewer pictures than cards", {{1, 2, 1}, 1, 2, 2, 10}, true},
        {"more pictures than cards", {{1, 2, 1, 2, 3}, 1, 2, 2, 10}, true},
        {"no board", {{}, 1, 0, 0, 10}, true},
        {"an unknown picture", {{1, 40, 1, 40}, 1, 2, 2, 10}, true},
        {"a board too large", {{}, 1, 65536, 65536, 10}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MemoryMatchJudge::Validate(c.record, known).has_value(), c.refused);
    }
}

// Builds a new view for each test and reaches its cards by their path in the scene, as a player's
// press would.
class MemoryMatchTest : public MiniGameFixture {
protected:
    RealtimeMemoryMatchGame* game = nullptr;
    void SetUp() override { game = Show(RealtimeMemoryMatchGame::Build(canvas)); }

    // The index is the question's number and comes back in the answer, which is why the tests
    // expect 3 unless they pass another one.
    bool StartMatch(const std::string& json, std::int32_t index = 3) {
        return Start(*game, MiniGameType::MemoryMatch, json, index);
    }
    static std::string Path(int i) { return "/Canvas/MemoryMatch/Page/Cards/Item" + std::to_string(i); }
    static MemoryMatchItemView* Item(int i) { return UiDriver::FindComponent<MemoryMatchItemView>(Path(i)); }
    // Pressed tells only that the press reached the card. The game may still ignore it, so tests
    // check the refusal by sound, selection or answers.
    static UiDriver::PressResult Tap(int i) { return UiDriver::Press(Path(i)); }
    // Cards 0 and 2 carry picture 1, cards 1 and 3 picture 2.
    static constexpr const char* board = R"({"placesPictures":[1,2,1,2],"timeToShow":1,"x":2,"y":2,"time":30})";
};

// Follows a won round through its phases: cards down, all shown, all down again, two pairs found,
// answer sent, view hidden. The order matters, because taps count only once canSelect() is true.
TEST_F(MemoryMatchTest, AllCardsShowThenTwoPairsFoundSendTrue) {
    ASSERT_TRUE(StartMatch(board));
    EXPECT_EQ(Item(2)->Picture->spriteName(), "1");
    EXPECT_FALSE(Item(0)->faceUp());
    RunFor(0.8);  // turned up from 0.5 s
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Item(i)->faceUp()) << i;
    ASSERT_EQ(Tap(0), UiDriver::PressResult::Pressed);  // refused while they show
    // An accepted tap plays AudioClick, so silence shows that the tap was ignored.
    EXPECT_TRUE(audio.played.empty());

    // Up until 0.7 + 1 s, down by 1.9 s.
    ASSERT_TRUE(RunUntil([&] { return game->canSelect(); }, 3 * 60));
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Item(i)->faceUp()) << i;

    ASSERT_EQ(Tap(0), UiDriver::PressResult::Pressed);
    ASSERT_EQ(Tap(2), UiDriver::PressResult::Pressed);
    // One click for each card, then AudioTrue for the pair.
    EXPECT_EQ(audio.played, (std::vector<std::string>{"AudioClick", "AudioClick", "AudioTrue"}));
    // The list holds the picture id of the found pair, not the card indexes 0 and 2.
    EXPECT_EQ(game->rightUserAnswers(), std::vector<std::int32_t>{1});
    // One pair of two is found, so there is no verdict to send yet.
    EXPECT_TRUE(hub.answers.empty());
    EXPECT_FALSE(game->canSelect());  // while the pair turns
    ASSERT_EQ(Tap(1), UiDriver::PressResult::Pressed);
    // The press arrived while the first pair was turning and must leave no trace, or the later tap
    // on card 1 would be refused as a second one.
    EXPECT_FALSE(Item(1)->IsSelected);
    RunFor(0.3);
    EXPECT_TRUE(Item(0)->faceUp());
    EXPECT_TRUE(Item(2)->faceUp());

    ASSERT_EQ(Tap(1), UiDriver::PressResult::Pressed);
    ASSERT_EQ(Tap(3), UiDriver::PressResult::Pressed);
    // No frame runs between the last tap and this check: the answer goes out within the tap
    // itself.
    EXPECT_EQ(hub.answers, (std::vector<Answer>{{gameId, 3, true}}));

    // The result stops the countdown at once, but the view stays for about a second before it
    // hides, hence the 1.1 s below.
    game->AnswerResult();
    EXPECT_FALSE(game->timer->isRunning());
    RunFor(1.1);
    EXPECT_FALSE(game->gameObject()->activeSelf());
}

// Cards 0 and 1 carry pictures 1 and 2, so the second tap is a mismatch. The answer and the sound
// are checked before any frame runs, the colour only after half a second.
TEST_F(MemoryMatchTest, AMismatchSendsFalseAtOnceAndBothCardsTakeTheWrongColour) {
    ASSERT_TRUE(StartMatch(board));
    ASSERT_TRUE(RunUntil([&] { return game->canSelect(); }, 3 * 60));
    ASSERT_EQ(Tap(0), UiDriver::PressResult::Pressed);
    ASSERT_EQ(Tap(1), UiDriver::PressResult::Pressed);
    EXPECT_EQ(Sent(), std::vector<bool>{false});
    EXPECT_EQ(audio.played.back(), "AudioFalse");
    RunFor(0.5);
    for (int i : {0, 1}) {
        // Compared channel by channel with a small tolerance, since the values are floats; alpha
        // is left out.
        const auto got = Item(i)->Front->color;
        const auto want = Item(i)->FalseColor;
        EXPECT_NEAR(got.r, want.r, 1e-4) << i;
        EXPECT_NEAR(got.g, want.g, 1e-4) << i;
        EXPECT_NEAR(got.b, want.b, 1e-4) << i;
    }
    EXPECT_TRUE(Item(1)->faceUp());
    // Both stay up and taken; the rest can no longer win.
    ASSERT_EQ(Tap(2), UiDriver::PressResult::Pressed);
    ASSERT_EQ(Tap(3), UiDriver::PressResult::Pressed);
    // Cards 2 and 3 also differ, so they send a second false. A mismatch does not end the round or
    // silence later verdicts.
    EXPECT_EQ(Sent(), (std::vector<bool>{false, false}));
}

// A show time of 0 or less is replaced by 2 s. Cards stay up until 0.7 + 2 = 2.7 s and are down by
// 2.9 s, so taps are still refused at 2.8 s and taken at 3.0 s. The second pass starts the same
// view again without a result in between, so starting must reset the phase by itself.
TEST_F(MemoryMatchTest, NoShowTimeShowsTheCardsForTwoSeconds) {
    for (const char* show : {"0", "-1"}) {
        SCOPED_TRACE(show);
        ASSERT_TRUE(StartMatch(std::string(R"({"placesPictures":[1,1],"timeToShow":)") + show +
                               R"(,"x":2,"y":1,"time":30})"));
        EXPECT_EQ(game->timeToShow(), 2);
        RunFor(2.8);
        EXPECT_FALSE(game->canSelect());
        RunFor(0.2);
        EXPECT_TRUE(game->canSelect());
    }
}

// Card 0 is already up from the tap and must stay up while the other three join it. Turning cards
// this way is no move of the player, so no answer is sent.
TEST_F(MemoryMatchTest, AtTheServersTimeEndTheUnturnedCardsComeUp) {
    ASSERT_TRUE(StartMatch(board));
    ASSERT_TRUE(RunUntil([&] { return game->canSelect(); }, 3 * 60));
    ASSERT_EQ(Tap(0), UiDriver::PressResult::Pressed);
    game->MiniGameTimeFinished();
    RunFor(0.3);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Item(i)->faceUp()) << i;
    EXPECT_TRUE(hub.answers.empty());
    // With the 0.3 s above this makes 1.1 s since the end, past the one-second hide delay.
    RunFor(0.8);
    EXPECT_FALSE(game->gameObject()->activeSelf());
}

// The first board needs six card views and the second four. The view keeps all six, uses the first
// four and switches the others off.
TEST_F(MemoryMatchTest, CardViewsAreReusedByPositionAcrossMiniGames) {
    ASSERT_TRUE(StartMatch(R"({"placesPictures":[1,2,3,1,2,3],"timeToShow":1,"x":3,"y":2,"time":30})"));
    ASSERT_EQ(game->itemsView.size(), 6u);
    auto* first = Item(0);
    game->AnswerResult();
    // Half a second is less than the hide delay, so the next round starts on a view that is still
    // visible.
    RunFor(0.5);

    ASSERT_TRUE(StartMatch(board, 4));
    EXPECT_EQ(game->itemsView.size(), 6u);
    // The same pointer proves that the card was reused and not built again.
    EXPECT_EQ(Item(0), first);
    EXPECT_EQ(game->activeItems.size(), 4u);
    EXPECT_FALSE(Item(4)->gameObject()->activeSelf());
    // The column count must follow the new board, from 3 to 2.
    EXPECT_EQ(game->grid->constraintCount, 2);
    ASSERT_TRUE(RunUntil([&] { return game->canSelect(); }, 3 * 60));
    // Pairs in order: 0 with 2, then 1 with 3.
    for (int i : {0, 2, 1, 3}) {
        ASSERT_EQ(Tap(i), UiDriver::PressResult::Pressed);
        RunFor(0.25);  // a found pair takes no tap while it turns
    }
    // The first round was closed without a tap, so this is the only answer, and it carries the new
    // index 4.
    EXPECT_EQ(hub.answers, (std::vector<Answer>{{gameId, 4, true}}));
}

TEST_F(MemoryMatchTest, WhenTheCountdownEndsTapsAreRefused) {
    ASSERT_TRUE(StartMatch(R"({"placesPictures":[1,2,1,2],"timeToShow":0.5,"x":2,"y":2,"time":2})"));
    ASSERT_TRUE(RunUntil([&] { return !game->isGameRun(); }, 3 * 60));
    RunFor(0.5);
    ASSERT_EQ(Tap(0), UiDriver::PressResult::Pressed);
    EXPECT_FALSE(Item(0)->IsSelected);
    // The end sound stands alone: a tap that had been taken would have added AudioClick.
    EXPECT_EQ(audio.played, std::vector<std::string>{"AudioEndOfTime"});
}

}  // namespace
}  // namespace Palquin::Testing
