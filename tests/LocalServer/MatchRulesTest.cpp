/*
 * Plays a two-player quiz match directly through the match rules, with no server or network
 * between. Each test gets a new ranked match in which the first user moves first, and the moves
 * build on one another: a category is selected, then a step is opened, then it is answered. One
 * test runs whole turns until the match finishes, while the others make single calls to check
 * refusals and step times. Every call that takes a time is given the same fixed instant.
 */
#include "support/LocalServer/MatchRules.h"

#include <gtest/gtest.h>

using namespace Palquin::Testing::LocalServer;
using Palquin::Domain::Enums::GameState;
using Palquin::Domain::Enums::GameType;

namespace {

const DateTime kNow = DateTime::FromParts(2026, 3, 1, 12, 0, 0, 0, Palquin::Core::Utils::DateTimeKind::Utc);
const MatchPlayer kAli{1, "علی", "1,2,3", 3};
const MatchPlayer kBot{2, "ربات", "4,5,6", 4};

class MatchRulesTest : public ::testing::Test {
protected:
    // Must stay declared before game: members are initialised in declaration order, and NewMatch
    // reads these tables.
    WorldTables tables = DefaultTables();
    Game game = NewMatch(10, kAli, kBot, GameType::RankedMatch, 60, kNow, tables);
    static constexpr auto First = GameTurnType::FirstUser;
    static constexpr auto Second = GameTurnType::SecondUser;

    std::int32_t Offered(std::size_t i = 0) const { return game.rounds->back().categories->at(i).id; }
};

TEST_F(MatchRulesTest, WholeMatchAlternatesStartersAndScoresTheResult) {
    // The first user answers all right, the second one right of three.
    for (int turn = 0; turn < 12 && !IsFinished(game); ++turn) {
        // Six rounds of two turns make twelve, so the bound ends the loop even if the match never
        // finishes.
        SCOPED_TRACE(turn);
        const std::int32_t round = game.rounds->back().index;
        // Read before the turn is played, because playing it fills in the category.
        const bool choosing = !game.rounds->back().selectedCategory;
        EXPECT_EQ(choosing, *game.turn == RoundStarter(round)) << "only the round's starter chooses";
        ASSERT_TRUE(PlayOneTurn(game, *game.turn, *game.turn == First ? 3 : 1, kNow, tables));
    }
    ASSERT_EQ(game.state, GameState::Finished);
    EXPECT_EQ(game.rounds->size(), 6u);
    EXPECT_FALSE(game.turn.has_value());
    // Six rounds with three right answers give 18 points, and six with one right give 6.
    EXPECT_EQ(PointsOf(game, First), 18);
    EXPECT_EQ(PointsOf(game, Second), 6);
    EXPECT_EQ(game.firstUser->points, 18);
    EXPECT_EQ(game.firstUserGameResult->coinsReward, 18 * tables.settings.winEachTrueAnswerCoinsReward);
    EXPECT_EQ(game.secondUserGameResult->coinsReward, 6 * tables.settings.loseEachTrueAnswerCoinsReward);
    EXPECT_GT(game.firstUserGameResult->receivedScore, game.secondUserGameResult->receivedScore);
    for (std::int32_t r = 0; r < 6; ++r) EXPECT_EQ(game.rounds->at(static_cast<std::size_t>(r)).index, r);
}

TEST_F(MatchRulesTest, MovesOutOfTurnOrOrderAreRefused) {
    EXPECT_FALSE(SelectCategory(game, Second, Offered(), tables).ok()) << "not the second user's turn";
    EXPECT_FALSE(SelectCategory(game, First, 999, tables).ok()) << "a category the round does not offer";
    EXPECT_FALSE(OpenStep(game, First, 0, kNow).ok()) << "no category chosen yet";

    ASSERT_TRUE(SelectCategory(game, First, Offered(1), tables).ok());
    // This category is also on offer and differs from the chosen one, so the refusal comes from
    // the earlier choice.
    EXPECT_FALSE(SelectCategory(game, First, Offered(), tables).ok()) << "the round's category is chosen once";
    EXPECT_FALSE(OpenStep(game, First, 1, kNow).ok()) << "steps open in order";
    EXPECT_FALSE(AnswerStep(game, First, 0, MultipleChoice::A, kNow, tables).ok()) << "a step not opened";

    auto step = OpenStep(game, First, 0, kNow);
    ASSERT_TRUE(step.ok());
    auto again = OpenStep(game, First, 0, kNow);
    ASSERT_TRUE(again.ok()) << "a replayed step answers the same question";
    EXPECT_EQ(again.value->triviaQuestionId, step.value->triviaQuestionId);

    auto answer = AnswerStep(game, First, 0, MultipleChoice::C, kNow, tables);
    // Being ok means the answer was accepted, not that C was right.
    ASSERT_TRUE(answer.ok());
    EXPECT_EQ(answer.value->correctAnswer, CorrectAnswer(game, First, 0).value);
    EXPECT_FALSE(AnswerStep(game, First, 0, MultipleChoice::A, kNow, tables).ok()) << "answered once";
    EXPECT_FALSE(OpenStep(game, First, 3, kNow).ok()) << "a turn has three steps";

    TimeUp(game, First, kNow);
    EXPECT_EQ(game.state, GameState::FirstPlayerTimeIsUp);
    // Step 1 is next in order after the answered step 0, so the code checked below must name the
    // time as the reason.
    auto late = OpenStep(game, First, 1, kNow);
    EXPECT_EQ(late.refusal.code, ApiResultCode::GameTimeIsUp);
}

TEST_F(MatchRulesTest, StepAnsweredLaterThanItStarted) {
    ASSERT_TRUE(SelectCategory(game, First, Offered(), tables).ok());
    ASSERT_TRUE(OpenStep(game, First, 0, kNow).ok());
    ASSERT_TRUE(AnswerStep(game, First, 0, MultipleChoice::A, kNow, tables).ok());
    const auto& step = game.rounds->back().firstUserTurn->steps->at(0);
    ASSERT_TRUE(step.endDate);
    // Opening and answering both received kNow, so the strict comparison holds only if the rules
    // themselves put the end after the start.
    EXPECT_GT(*step.endDate, step.startDate) << "the client counts a step answered only so";
}

}  // namespace
