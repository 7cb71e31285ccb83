// The memory matrix mini-game: its judge as a table of rounds, and the view
// played through the UI driver from its start to its result.
#include <gtest/gtest.h>

#include "MiniGameFixture.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/CardGames/MemoryMatrix/RealTimeMemoryMatrixGame.h"

namespace Palquin::Testing {
namespace {

using Domain::Enums::MiniGameType;
using MiniGames::Card;
using MiniGames::MemoryMatrixJudge;
using MiniGames::MemoryMatrixQuestion;
using MiniGames::RealTimeMemoryMatrixGame;
using Platform::UI::UiDriver;

// The judge returns one verdict for each tap, empty when there is nothing to send. A wrong card
// does not spoil the round: after {1, 0, 4, 8} the last target still gives true. Repeats are
// dropped on both sides, so places {2, 2} are won by a single tap, and a second tap on a card,
// right or wrong, gives nothing.
TEST(MemoryMatrixJudge, TargetsAreFoundOnceEachAndAWrongCardSendsFalseAtOnce) {
    struct Case {
        const char* what;
        // Card indexes of the targets, which may repeat.
        std::vector<std::int32_t> places;
        std::vector<int> taps;
        std::vector<std::optional<bool>> verdicts;
    } cases[] = {
        {"all three targets", {0, 4, 8}, {0, 4, 8}, {std::nullopt, std::nullopt, true}},
        {"any order", {0, 4, 8}, {8, 0, 4}, {std::nullopt, std::nullopt, true}},
        {"a wrong card first, then the targets", {0, 4, 8}, {1, 0, 4, 8}, {false, std::nullopt, std::nullopt, true}},
        {"each wrong card sends false", {0, 4, 8}, {1, 2, 0}, {false, false, std::nullopt}},
        {"a repeated place is one target", {2, 2}, {2}, {true}},
        {"a card tapped twice counts once", {0, 4}, {0, 0, 4}, {std::nullopt, std::nullopt, true}},
        {"a wrong card tapped twice sends once", {0}, {3, 3}, {false, std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cards already tapped are remembered, so a judge serves one case only.
        MemoryMatrixJudge judge(c.places);
        std::vector<std::optional<bool>> verdicts;
        for (int tap : c.taps) verdicts.push_back(judge.Tap(tap));
        EXPECT_EQ(verdicts, c.verdicts);
    }
}

// A value from Validate means refusal. A 3 x 3 board has the places 0 to 8, which makes 9 the
// first one outside. The 20000 x 20000 board has 400,000,000 cards, a number that still fits 32
// bits, so it has to be refused for its size and not through an overflow.
TEST(MemoryMatrixJudge, ARecordThatDoesNotFitItsBoardIsRefused) {
    // Only the ids 0 to 11 count as known, so 99 is refused.
    auto known = [](int id) { return id >= 0 && id < 12; };
    struct Case {
        const char* what;
        // The values run in the order picture, target places, show time, columns, rows, play time.
        MemoryMatrixQuestion record;
        bool refused;
    } cases[] = {
        {"a 3 x 3 board", {5, {0, 4, 8}, 1, 3, 3, 10}, false},
        {"no columns", {5, {0}, 1, 0, 3, 10}, true},
        {"negative rows", {5, {0}, 1, 3, -1, 10}, true},
        {"a board too large to show", {5, {0}, 1, 20000, 20000, 10}, true},
        {"a place past the last card", {5, {0, 9}, 1, 3, 3, 10}, true},
        {"a negative place", {5, {-1}, 1, 3, 3, 10}, true},
        {"no target", {5, {}, 1, 3, 3, 10}, true},
        {"an unknown picture", {99, {0}, 1, 3, 3, 10}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MemoryMatrixJudge::Validate(c.record, known).has_value(), c.refused);
    }
}

// Builds a new view for each test. Cards are reached by scene path for taps and single checks, and
// through the view's own list for counting.
class MemoryMatrixTest : public MiniGameFixture {
protected:
    RealTimeMemoryMatrixGame* game = nullptr;
    void SetUp() override { game = Show(RealTimeMemoryMatrixGame::Build(canvas)); }

    // Always plays with the fixture's default index; a test that needs another one calls Start
    // directly.
    bool StartMatrix(const std::string& json) { return Start(*game, MiniGameType::MemoryMatrix, json); }
    static std::string Path(int i) { return "/Canvas/MemoryMatrix/Page/Cards/Card" + std::to_string(i); }
    static Card* CardAt(int i) { return UiDriver::FindComponent<Card>(Path(i)); }
    // Pressed means that the press was delivered, not that the game took it.
    static UiDriver::PressResult Tap(int i) { return UiDriver::Press(Path(i)); }
    // Counts over the view's list, so it fits boards of different sizes.
    int FaceUp() const {
        int n = 0;
        for (auto* card : game->cards) n += card->faceUp() ? 1 : 0;
        return n;
    }
    // The targets 0, 4 and 8 lie on a diagonal of the 3 x 3 board. The tests derive their waits
    // from the show time: up at 0.5 s, down from 0.5 + 2 = 2.5 s.
    static constexpr const char* board = R"({"picture":5,"places":[0,4,8],"timeToShow":2,"x":3,"y":3,"time":20})";
};

// Follows a won round from the hidden cards to the hidden view. Each phase is entered by running
// the clock, because whether a tap counts depends on the phase.
TEST_F(MemoryMatrixTest, TheTargetsShowForAMomentAndFindingThemAllSendsTrue) {
    ASSERT_TRUE(StartMatrix(board));
    ASSERT_EQ(game->cards.size(), 9u);
    EXPECT_EQ(game->grid->constraintCount, 3);
    EXPECT_EQ(CardAt(4)->picture->spriteName(), "5");
    // Card 3 is no target, so it has the plain face instead of the picture.
    EXPECT_EQ(CardAt(3)->picture->spriteName(), "MemoryMatrixPlainFace");
    EXPECT_EQ(FaceUp(), 0);

    RunFor(0.9);  // turned up at 0.5 s
    EXPECT_EQ(FaceUp(), 9);
    // Taps during the show do nothing.
    ASSERT_EQ(Tap(0), UiDriver::PressResult::Pressed);
    // The press above was delivered but left neither a selection nor a sound.
    EXPECT_FALSE(CardAt(0)->isSelected);
    EXPECT_TRUE(audio.played.empty());

    RunFor(2.0);  // turned down at 2.5 s; taps taken from then on
    EXPECT_EQ(FaceUp(), 0);
    EXPECT_TRUE(game->canSelectCard());
    for (int i : {0, 4}) ASSERT_EQ(Tap(i), UiDriver::PressResult::Pressed);
    // Two targets of three are found, so nothing is sent.
    EXPECT_TRUE(hub.answers.empty());
    EXPECT_EQ(game->numberSelected(), 2);
    ASSERT_EQ(Tap(4), UiDriver::PressResult::Pressed);  // a second tap on a card does nothing
    EXPECT_EQ(game->numberSelected(), 2);
    ASSERT_EQ(Tap(8), UiDriver::PressResult::Pressed);
    // The third target sends the answer within the tap, before another frame runs.
    EXPECT_EQ(hub.answers, (std::vector<Answer>{{gameId, 3, true}}));
    // Four presses since the show but three sounds: the repeated tap on card 4 is silent. The
    // winning tap sounds like the others, as AudioTrue waits for AnswerResult.
    EXPECT_EQ(audio.played, (std::vector<std::string>{"AudioCard", "AudioCard", "AudioCard"}));
    RunFor(0.4);
    EXPECT_TRUE(CardAt(8)->faceUp());

    game->AnswerResult();
    EXPECT_EQ(audio.played.back(), "AudioTrue");
    EXPECT_FALSE(game->timer->isRunning());
    ASSERT_EQ(Tap(1), UiDriver::PressResult::Pressed);
    EXPECT_FALSE(CardAt(1)->isSelected);  // input refused once answered
    RunFor(1.1);
    EXPECT_FALSE(game->gameObject()->activeSelf());
}

// A wrong card is reported at once, and the targets not found come up only when the result is
// confirmed. By 2.6 s the show is over, since the cards start down at 2.5 s.
TEST_F(MemoryMatrixTest, AWrongCardSendsFalseAndTheConfirmationShowsTheMissedTargets) {
    ASSERT_TRUE(StartMatrix(board));
    RunFor(2.6);
    ASSERT_EQ(Tap(1), UiDriver::PressResult::Pressed);
    EXPECT_EQ(Sent(), std::vector<bool>{false});
    // Compared without running a frame: the wrong colour is set by the tap itself.
    EXPECT_EQ(CardAt(1)->front->color, CardAt(1)->falseColor);
    ASSERT_EQ(Tap(0), UiDriver::PressResult::Pressed);
    // A right card keeps its white front, so the colour alone tells the two apart.
    EXPECT_EQ(CardAt(0)->front->color, Platform::UI::Color::white());
    RunFor(0.4);

    game->AnswerResult();
    // The missed targets do not turn in the same call, but after a delay.
    EXPECT_FALSE(CardAt(4)->faceUp());
    RunFor(0.7);  // after the turn-down clip's length the missed targets come up
    EXPECT_TRUE(CardAt(4)->faceUp());
    EXPECT_TRUE(CardAt(8)->faceUp());
    // Card 2 was neither a target nor tapped, so the reveal must pass it by.
    EXPECT_FALSE(CardAt(2)->faceUp());
    // Revealing the targets is no tap and must not send a second answer.
    EXPECT_EQ(Sent(), std::vector<bool>{false});
    // Card 0 was a right tap, yet the win sound belongs to a finished round only.
    EXPECT_EQ(std::count(audio.played.begin(), audio.played.end(), "AudioTrue"), 0);
}

// Both verdicts reach the server in order: false for card 2, then true once 0, 4 and 8 are all
// found.
TEST_F(MemoryMatrixTest, AfterAWrongCardTheLastTargetStillSendsTrue) {
    ASSERT_TRUE(StartMatrix(board));
    RunFor(2.6);
    for (int i : {2, 0, 4, 8}) ASSERT_EQ(Tap(i), UiDriver::PressResult::Pressed);
    EXPECT_EQ(Sent(), (std::vector<bool>{false, true}));
}

// The view has to count distinct places as the judge does. If it waited for two finds, this round
// could never be won, because a second tap on card 2 is ignored.
TEST_F(MemoryMatrixTest, RepeatedPlacesCountAsOneTargetEach) {
    ASSERT_TRUE(StartMatrix(R"({"picture":1,"places":[2,2],"timeToShow":1,"x":2,"y":2,"time":20})"));
    // The show lasts from 0.5 s to 1.5 s here, so taps are taken by 1.6 s.
    RunFor(1.6);
    ASSERT_EQ(Tap(2), UiDriver::PressResult::Pressed);
    EXPECT_EQ(Sent(), std::vector<bool>{true});
}

// Card 0 was found by the player; 4 and 8 are turned by the view.
TEST_F(MemoryMatrixTest, AtTheServersTimeEndEveryUntappedTargetTurnsUp) {
    ASSERT_TRUE(StartMatrix(board));
    RunFor(2.6);
    ASSERT_EQ(Tap(0), UiDriver::PressResult::Pressed);
    RunFor(0.4);
    game->MiniGameTimeFinished();
    RunFor(0.4);
    for (int i : {0, 4, 8}) EXPECT_TRUE(CardAt(i)->faceUp()) << i;
    EXPECT_FALSE(CardAt(1)->faceUp());
    // The reveal marks the card as selected although nobody tapped it, so isSelected alone does
    // not prove a tap.
    EXPECT_TRUE(CardAt(4)->isSelected);
    // Neither the reveal nor the time end sends an answer of its own.
    EXPECT_TRUE(hub.answers.empty());
    // Together with the 0.4 s above this is 1.1 s after the end, when the view has hidden.
    RunFor(0.7);
    EXPECT_FALSE(game->gameObject()->activeSelf());
}

// Lets a 2 x 2 round run out and then starts a 3 x 3 round on the same view without a result in
// between.
TEST_F(MemoryMatrixTest, WhenTheCountdownEndsTapsAreRefusedAndTheNextBoardReplacesTheCards) {
    ASSERT_TRUE(StartMatrix(R"({"picture":5,"places":[0],"timeToShow":1,"x":2,"y":2,"time":3})"));
    ASSERT_TRUE(RunUntil([&] { return !game->isGameRun(); }, 4 * 60));
    ASSERT_EQ(Tap(0), UiDriver::PressResult::Pressed);
    EXPECT_TRUE(hub.answers.empty());
    // No AudioCard follows the end sound, so the tap was ignored.
    EXPECT_EQ(audio.played, std::vector<std::string>{"AudioEndOfTime"});

    ASSERT_TRUE(Start(*game, MiniGameType::MemoryMatrix, board, 4));
    // One frame passes before the cards are counted.
    RunFrame();
    EXPECT_EQ(game->cards.size(), 9u);
    // The parent must hold the nine new cards only; any of the four old ones left behind would
    // make it more.
    EXPECT_EQ(game->cardsParent->childCount(), 9u);
    RunFor(2.6);
    for (int i : {0, 4, 8}) ASSERT_EQ(Tap(i), UiDriver::PressResult::Pressed);
    EXPECT_EQ(hub.answers, (std::vector<Answer>{{gameId, 4, true}}));
}

// At full size the cards alone would take 6 * 201 = 1206 by 8 * 252 = 2016. They must shrink
// without being stretched, so the height stays 252 / 201 of the width, about 1.25.
TEST_F(MemoryMatrixTest, ABoardTooLargeForThePageShrinksItsCards) {
    ASSERT_TRUE(StartMatrix(R"({"picture":5,"places":[0],"timeToShow":1,"x":6,"y":8,"time":20})"));
    EXPECT_LT(game->grid->cellSize.x, 201);
    EXPECT_NEAR(game->grid->cellSize.y / game->grid->cellSize.x, 252.0f / 201.0f, 0.001);
}

}  // namespace
}  // namespace Palquin::Testing
