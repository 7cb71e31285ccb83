// The symmetry mini-game: its judge as a table of rounds, and the view played
// through the UI driver from its start to its result.
#include <gtest/gtest.h>

#include "MiniGameFixture.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/Symmetry/RealtimeSymmetryGame.h"

namespace Palquin::Testing {
namespace {

using Domain::Enums::MiniGameType;
using MiniGames::Point;
using MiniGames::RealtimeSymmetryGame;
using MiniGames::SymmetryJudge;
using MiniGames::SymmetryQuestion;
using MiniGames::SymmetryTap;
using Platform::UI::UiDriver;
using RC = SymmetryQuestion::RowColumn;

// Runs the judge without a view. In the wrong-dot row, tapping (5, 5) gives Wrong, (1, 2) gives
// Click because (3, 2) is still open, and (3, 2) gives Complete: a mistake does not close the
// round.
TEST(SymmetryJudge, AnswersAreUsedOnceEachAndAnyOtherDotSendsFalseAtOnce) {
    using enum SymmetryTap;
    struct Case {
        const char* what;
        std::vector<RC> answers;
        std::vector<RC> given;
        std::vector<RC> taps;
        // One result is expected for each tap, in the same order.
        std::vector<SymmetryTap> results;
    } cases[] = {
        {"two answers", {{1, 2}, {3, 2}}, {{2, 2}}, {{1, 2}, {3, 2}}, {Click, Complete}},
        {"any order", {{1, 2}, {3, 2}}, {}, {{3, 2}, {1, 2}}, {Click, Complete}},
        {"a given dot takes no tap", {{1, 2}}, {{2, 2}}, {{2, 2}, {1, 2}}, {Ignored, Complete}},
        {"a dot tapped twice counts once", {{1, 2}, {3, 2}}, {}, {{1, 2}, {1, 2}, {3, 2}}, {Click, Ignored, Complete}},
        {"a wrong dot, then the answers still win", {{1, 2}, {3, 2}}, {}, {{5, 5}, {1, 2}, {3, 2}},
         {Wrong, Click, Complete}},
        {"each wrong dot sends once", {{1, 1}}, {}, {{4, 4}, {4, 4}, {5, 5}}, {Wrong, Ignored, Wrong}},
        {"a repeated answer is one dot", {{1, 1}, {1, 1}}, {}, {{1, 1}}, {Complete}},
        {"no answers: the first free dot is wrong", {}, {{2, 2}}, {{3, 3}}, {Wrong}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new judge for each row, because it remembers which dots were tapped: a second tap on
        // the same dot is Ignored, whether the first was right or wrong.
        SymmetryJudge judge(c.answers, c.given);
        std::vector<SymmetryTap> results;
        for (const auto& tap : c.taps) results.push_back(judge.Tap(tap));
        EXPECT_EQ(results, c.results);
    }
    // Verdict maps a tap to what is sent: false for a wrong dot, true for the completing one, and
    // nothing for the other two results.
    EXPECT_EQ(SymmetryJudge::Verdict(Wrong), std::optional<bool>(false));
    EXPECT_EQ(SymmetryJudge::Verdict(Complete), std::optional<bool>(true));
    EXPECT_EQ(SymmetryJudge::Verdict(Click), std::nullopt);
    EXPECT_EQ(SymmetryJudge::Verdict(Ignored), std::nullopt);
}

TEST(SymmetryJudge, ARecordThatNamesNoDotOrGivesAnAnswerIsRefused) {
    // The board is 7 by 7 and counts from 1, so (0, 0) and (8, 2) both lie outside. Validate
    // receives the board as a predicate and so needs no view.
    auto onBoard = [](RC c) { return c.x >= 1 && c.x <= 7 && c.y >= 1 && c.y <= 7; };
    struct Case {
        const char* what;
        // The rows fill the record in the order answers, horizontal axes, given dots, vertical
        // axes, time.
        SymmetryQuestion record;
        bool refused;
    } cases[] = {
        {"a playable board", {{{1, 2}}, {}, {{2, 2}}, {{2, 0}}, 10}, false},
        {"no answers", {{}, {}, {{2, 2}}, {}, 10}, false},
        {"an answer off the board", {{{8, 2}}, {}, {}, {}, 10}, true},
        {"a given dot off the board", {{{1, 2}}, {}, {{0, 0}}, {}, 10}, true},
        {"an answer that is given", {{{2, 2}}, {}, {{2, 2}}, {}, 10}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A value from Validate means the record is refused. An empty answer list is accepted,
        // whereas a dot that is both given and an answer is not.
        EXPECT_EQ(SymmetryJudge::Validate(c.record, onBoard).has_value(), c.refused);
    }
}

class SymmetryTest : public MiniGameFixture {
protected:
    RealtimeSymmetryGame* game = nullptr;
    void SetUp() override { game = Show(RealtimeSymmetryGame::Build(canvas)); }

    bool StartSymmetry(const std::string& json, std::int32_t index = 3) {
        return Start(*game, MiniGameType::Symmetry, json, index);
    }
    // The column comes first in the name: (3, 2) is Point3_2.
    static std::string Path(int x, int y) {
        return "/Canvas/Symmetry/Board/Point" + std::to_string(x) + "_" + std::to_string(y);
    }
    static Point* PointAt(int x, int y) { return UiDriver::FindComponent<Point>(Path(x, y)); }
    // Pressed says that the UI delivered the press, not that the game counted it. Ignored taps
    // also return it, so the tests check sounds, sprites and answers as well.
    static UiDriver::PressResult Tap(int x, int y) { return UiDriver::Press(Path(x, y)); }
    static std::string Sprite(int x, int y) { return PointAt(x, y)->image->spriteName(); }
    // Checked apart from the sprite, because a dot can have a sprite while its image is hidden.
    static bool Shown(int x, int y) { return PointAt(x, y)->image->gameObject()->activeInHierarchy(); }

    // A figure mirrored about column 2: (1, 2) and (1, 3) complete it.
    static constexpr const char* board =
        R"({"answers":[{"x":3,"y":2},{"x":3,"y":3}],"horizontalSymmetries":[],)"
        R"("points":[{"x":1,"y":2},{"x":1,"y":3}],"verticalSymmetries":[{"x":2,"y":0}],"time":20})";
};

// The given dots are (1, 2) and (1, 3) and the axis is column 2, so the answers are (3, 2) and (3,
// 3): column 1 is one step left of the axis and column 3 one step right.
TEST_F(SymmetryTest, TheFigureIsShownAndTappingEveryAnswerSendsTrue) {
    ASSERT_TRUE(StartSymmetry(board));
    RunFrame();
    EXPECT_TRUE(UiDriver::Find("/Canvas/Symmetry/Board/Vertical2")->activeInHierarchy());
    EXPECT_FALSE(UiDriver::Find("/Canvas/Symmetry/Board/Vertical3")->activeInHierarchy());
    EXPECT_FALSE(UiDriver::Find("/Canvas/Symmetry/Board/Horizontal2")->activeInHierarchy());
    EXPECT_EQ(Sprite(1, 2), "SymmetryPointTrue");
    EXPECT_TRUE(Shown(1, 2));
    // An answer dot stays hidden until it is tapped, yet it can be pressed, as the taps below
    // show.
    EXPECT_FALSE(Shown(3, 2));

    ASSERT_EQ(Tap(1, 2), UiDriver::PressResult::Pressed);  // a given dot takes no tap
    EXPECT_TRUE(audio.played.empty());
    ASSERT_EQ(Tap(3, 2), UiDriver::PressResult::Pressed);
    EXPECT_EQ(audio.played, std::vector<std::string>{"AudioClick"});
    EXPECT_TRUE(hub.answers.empty());
    EXPECT_EQ(Sprite(3, 2), "SymmetryPointSelect");
    EXPECT_TRUE(Shown(3, 2));
    ASSERT_EQ(Tap(3, 2), UiDriver::PressResult::Pressed);  // a second tap does nothing
    ASSERT_EQ(Tap(3, 3), UiDriver::PressResult::Pressed);
    EXPECT_EQ(hub.answers, (std::vector<Answer>{{gameId, 3, true}}));
    EXPECT_EQ(audio.played, std::vector<std::string>{"AudioClick"});  // no sound at the last answer
    // Four taps were made and two are kept; the given dot and the repeated tap leave no entry.
    EXPECT_EQ(game->userAnswers.size(), 2u);

    // Takes the place of the server's reply; the result sound and the end of the timer belong to
    // this step, not to the last tap.
    game->AnswerResult();
    EXPECT_EQ(audio.played.back(), "AudioTrue");
    EXPECT_FALSE(game->timer->isRunning());
    ASSERT_EQ(Tap(5, 5), UiDriver::PressResult::Pressed);
    EXPECT_EQ(hub.answers.size(), 1u);  // input refused once answered
    // The view stays up for a moment to show the result and has hidden itself by 1.1 seconds.
    RunFor(1.1);
    EXPECT_FALSE(game->gameObject()->activeSelf());
}

TEST_F(SymmetryTest, AWrongDotSendsFalseAndTheReplyRevealsTheMissedAnswers) {
    ASSERT_TRUE(StartSymmetry(board));
    ASSERT_EQ(Tap(5, 5), UiDriver::PressResult::Pressed);
    EXPECT_EQ(Sent(), std::vector<bool>{false});
    EXPECT_EQ(Sprite(5, 5), "SymmetryPointFalse");
    EXPECT_EQ(audio.played, std::vector<std::string>{"AudioFalse"});
    // A wrong dot alone does not give the answers away; they appear with the reply.
    EXPECT_FALSE(Shown(3, 2));

    game->AnswerResult();
    EXPECT_EQ(audio.played.back(), "AudioLose");
    for (auto [x, y] : {std::pair{3, 2}, {3, 3}}) {
        EXPECT_EQ(Sprite(x, y), "SymmetryPointSelect");
        EXPECT_TRUE(Shown(x, y));
    }
    // Revealing the answers leaves the player's wrong dot marked.
    EXPECT_EQ(Sprite(5, 5), "SymmetryPointFalse");
}

TEST_F(SymmetryTest, AfterAWrongDotTheRemainingAnswersStillSendTrue) {
    ASSERT_TRUE(StartSymmetry(board));
    ASSERT_EQ(Tap(6, 6), UiDriver::PressResult::Pressed);
    ASSERT_EQ(Tap(3, 2), UiDriver::PressResult::Pressed);
    ASSERT_EQ(Tap(3, 3), UiDriver::PressResult::Pressed);
    // One round can send more than once: false at the mistake, then true when the last answer is
    // found.
    EXPECT_EQ(Sent(), (std::vector<bool>{false, true}));
}

TEST_F(SymmetryTest, AtTheServersTimeEndTheMissedAnswersShowSilently) {
    ASSERT_TRUE(StartSymmetry(board));
    ASSERT_EQ(Tap(3, 2), UiDriver::PressResult::Pressed);
    // The round ends here without a reply, so the missing dot is shown, the only sound is the
    // earlier click, and no verdict is sent for the half-finished figure.
    game->MiniGameTimeFinished();
    EXPECT_EQ(Sprite(3, 3), "SymmetryPointSelect");
    EXPECT_EQ(audio.played, std::vector<std::string>{"AudioClick"});
    EXPECT_TRUE(hub.answers.empty());
    RunFor(1.1);
    EXPECT_FALSE(game->gameObject()->activeSelf());
}

TEST_F(SymmetryTest, TheNextBoardStartsClean) {
    ASSERT_TRUE(StartSymmetry(board));
    ASSERT_EQ(Tap(5, 5), UiDriver::PressResult::Pressed);
    game->AnswerResult();
    game->gameObject()->SetActive(true);
    // The second board makes (5, 5), the wrong dot of the first, its one answer: the axis is row
    // 4, so the given dot (5, 3) mirrors to it. A leftover mark from the first round would make
    // this tap Ignored.
    ASSERT_TRUE(StartSymmetry(
        R"({"answers":[{"x":5,"y":5}],"horizontalSymmetries":[{"x":0,"y":4}],"points":[{"x":5,"y":3}],)"
        R"("verticalSymmetries":[],"time":20})",
        4));
    RunFrame();
    EXPECT_FALSE(UiDriver::Find("/Canvas/Symmetry/Board/Vertical2")->activeInHierarchy());
    EXPECT_TRUE(UiDriver::Find("/Canvas/Symmetry/Board/Horizontal4")->activeInHierarchy());
    // (1, 2) was a given dot on the first board, so its sprite and visibility must both have been
    // reset.
    EXPECT_EQ(Sprite(1, 2), "SymmetryPointDefault");
    EXPECT_FALSE(Shown(1, 2));
    EXPECT_FALSE(Shown(3, 2));
    EXPECT_TRUE(game->userAnswers.empty());
    ASSERT_EQ(Tap(5, 5), UiDriver::PressResult::Pressed);
    // With a single answer the first right tap completes the board, and the new index 4 is sent
    // with it.
    EXPECT_EQ(hub.answers.back(), (Answer{gameId, 4, true}));
}

TEST_F(SymmetryTest, ADotOffTheBoardSkipsTheRound) {
    // (9, 9) is beyond the 7 by 7 board, so the start returns false, and the view that SetUp had
    // activated is inactive again.
    EXPECT_FALSE(StartSymmetry(R"({"answers":[{"x":9,"y":9}],"horizontalSymmetries":[],"points":[],)"
                               R"("verticalSymmetries":[],"time":20})"));
    EXPECT_FALSE(game->gameObject()->activeSelf());
    EXPECT_TRUE(LoggedAnywhere("an answer dot lies outside the board"));
    EXPECT_TRUE(hub.answers.empty());
}

}  // namespace
}  // namespace Palquin::Testing
