/*
 * Checks the match model on its own, with no server: results, turns, rounds, questions, answers,
 * chat-clear dates and the JSON form a match is stored in. Small builders make the objects, with
 * player 10 as the first user and usually player 20 as the second, so an expectation can be read
 * from those ids. The tests share no changing state, but inside a test the objects are altered
 * step by step, so the order of its lines matters.
 */
#include "Core/Json/JsonService.h"
#include "Domain/Games/Game.h"
#include "Domain/Games/GameChatClearDate.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using namespace Palquin::Domain::Games;
using Palquin::Core::Json::DateTime;
using Palquin::Core::Json::JsonService;
using Palquin::Domain::Enums::Category;
using Palquin::Domain::Enums::GameState;
using Palquin::Domain::Enums::GameTurnType;
using Palquin::Domain::Enums::MultipleChoice;
using Questions::Question;

const DateTime kStart = DateTime::FromParts(2026, 5, 1, 10, 0, 0);

// Builds match 9 with player 10 as the first user. The second user is optional because having no
// opponent and having one with id 0 are different inputs, and both are tested. Fields not set here
// keep the model's defaults.
Game Match(std::optional<GameUser> second, std::int32_t firstPoints = 0) {
    Game g;
    g.id = 9;
    g.firstUser = GameUser{"1,2", "Sara", 10, 4, firstPoints};
    g.secondUser = std::move(second);
    return g;
}
GameUser Opponent(std::int64_t id, std::int32_t points = 0) { return GameUser{"", "Reza", id, 2, points}; }

GameRound Round(std::int32_t number, std::vector<Category> categories = {}) {
    GameRound r;
    r.roundNumber = number;
    r.categories = std::move(categories);
    return r;
}

Question Q(std::int32_t id, const char* text = "q") {
    Question q;
    q.id = id;
    q.question = text;
    return q;
}

// Each row is one match seen by one caller. A time-out decides the result whatever the points: in
// the second row player 10 has 9 points against 0 and still loses. A finished match compares
// points, so 5 against 3 is Won for player 10 and Lost for player 20. Winner and loser get the
// same cause, while a running or tied match has none.
TEST(GameResult, FollowsTheStateAndThePoints) {
    struct Case {
        const char* name;
        GameState state;
        std::optional<GameUser> second;
        std::int32_t firstPoints;
        std::int64_t player;
        ResultState expected;
        std::optional<ResultLostCause> cause;
    };
    const Case cases[] = {
        {"playing", GameState::Playing, Opponent(20, 5), 9, 10, ResultState::Playing, std::nullopt},
        {"first player's time is up, first player", GameState::FirstPlayerTimeIsUp, Opponent(20), 9, 10,
         ResultState::Lost, ResultLostCause::TimesUp},
        {"first player's time is up, second player", GameState::FirstPlayerTimeIsUp, Opponent(20), 9, 20,
         ResultState::Won, ResultLostCause::TimesUp},
        {"second player's time is up, first player", GameState::SecondPlayerTimeIsUp, Opponent(20), 0, 10,
         ResultState::Won, ResultLostCause::TimesUp},
        {"second player's time is up, second player", GameState::SecondPlayerTimeIsUp, Opponent(20), 0, 20,
         ResultState::Lost, ResultLostCause::TimesUp},
        {"finished, more points", GameState::Finished, Opponent(20, 3), 5, 10, ResultState::Won,
         ResultLostCause::LessPoints},
        {"finished, fewer points", GameState::Finished, Opponent(20, 3), 5, 20, ResultState::Lost,
         ResultLostCause::LessPoints},
        {"finished, equal points", GameState::Finished, Opponent(20, 5), 5, 20, ResultState::Tied, std::nullopt},
        {"finished, opponent with id 0 counts as 0 points", GameState::Finished, Opponent(0, 50), 1, 10,
         ResultState::Won, ResultLostCause::LessPoints},
        {"finished, no opponent and no points", GameState::Finished, std::nullopt, 0, 10, ResultState::Tied,
         std::nullopt},
        {"a caller who is neither player is taken as the second", GameState::Finished, Opponent(20, 3), 5, 99,
         ResultState::Lost, ResultLostCause::LessPoints},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Game g = Match(c.second, c.firstPoints);
        g.state = c.state;
        GameResult r = g.GetResult(c.player);
        EXPECT_EQ(r.state, c.expected);
        EXPECT_EQ(r.lostCause, c.cause);
    }
}

TEST(Game, PlayersAndTheirPointsWithAndWithoutAnOpponent) {
    // An opponent with id 0 is treated like no opponent: neither the user nor its 7 points are
    // given out.
    Game waiting = Match(Opponent(0, 7), 3);
    EXPECT_FALSE(waiting.GetCompetitor(10));
    EXPECT_FALSE(waiting.GetCompetitorPoints(10));
    Game none = Match(std::nullopt, 3);
    EXPECT_FALSE(none.GetCompetitor(10));
    EXPECT_FALSE(none.GetCurrentUser(99));

    Game g = Match(Opponent(20, 7), 3);
    g.firstUserReward = GameReward{1, 2, 3};
    g.secondUserReward = GameReward{4, 5, 6};
    EXPECT_EQ(g.GetCompetitor(10)->id, 20);
    EXPECT_EQ(g.GetCompetitor(20)->id, 10);
    EXPECT_EQ(g.GetCompetitor(99)->id, 10);  // neither player: the first user
    EXPECT_EQ(g.GetCurrentUser(10)->id, 10);
    EXPECT_EQ(g.GetCurrentUser(99)->id, 20);  // neither player: the second user
    EXPECT_EQ(g.GetCompetitorPoints(10), 7);
    EXPECT_EQ(g.GetCompetitorPoints(20), 3);
    EXPECT_EQ(g.GetCurrentUserReward(10)->coinsReward, 1);
    EXPECT_EQ(g.GetCurrentUserReward(20)->coinsReward, 4);
}

TEST(Game, WhoseTurnAndWhoStartsARound) {
    Game g = Match(Opponent(20));
    EXPECT_FALSE(g.IsUserTurn(10));
    EXPECT_FALSE(g.IsUserTurn(20));
    g.gameTurn = GameTurnType::SecondUser;
    EXPECT_FALSE(g.IsUserTurn(10));
    EXPECT_TRUE(g.IsUserTurn(20));
    g.gameTurn = GameTurnType::FirstUser;
    EXPECT_TRUE(g.IsUserTurn(10));
    EXPECT_FALSE(g.IsUserTurn(20));

    // Rounds count from 0 and the players start them alternately, the first user the even ones.
    // Round 5 is odd, so player 20 starts it.
    const struct {
        std::int32_t round;
        bool firstStarts;
    } rounds[] = {{0, true}, {1, false}, {2, true}, {5, false}};
    for (const auto& r : rounds) {
        SCOPED_TRACE(r.round);
        EXPECT_EQ(g.UserStartsRound(10, r.round), r.firstStarts);
        EXPECT_EQ(g.UserStartsRound(20, r.round), !r.firstStarts);
    }
}

TEST(Game, LatestAndSortedRoundsAndTurnsByRound) {
    Game g = Match(Opponent(20));
    // With no rounds the latest is a null pointer, and GetTurnByRound answers that null with null,
    // so the two calls can be chained without a check.
    EXPECT_EQ(g.GetLatestRound(), nullptr);
    EXPECT_EQ(g.GetTurnByRound(g.GetLatestRound(), 10), nullptr);
    // Number 3 stands twice, told apart by categories 1 and 2, to pin down how equal numbers are
    // treated: sorting keeps them in list order.
    g.rounds = {Round(1), Round(3, {{1, "a", "a"}}), Round(2), Round(3, {{2, "b", "b"}})};
    ASSERT_NE(g.GetLatestRound(), nullptr);
    EXPECT_EQ(g.GetLatestRound(), &g.rounds[1]);  // equal numbers: the first in the list
    std::vector<std::int32_t> order;
    std::vector<std::int32_t> categoryOfThree;
    for (const auto& r : g.GetSortedRounds()) {
        order.push_back(r.roundNumber);
        if (r.roundNumber == 3) categoryOfThree.push_back(r.categories[0].id);
    }
    EXPECT_EQ(order, (std::vector<std::int32_t>{1, 2, 3, 3}));
    EXPECT_EQ(categoryOfThree, (std::vector<std::int32_t>{1, 2}));
    EXPECT_TRUE(Round(1) < Round(2));

    // Round and player must both fit. turns[0] is round 3 but player 20's, and of the two that fit
    // player 10 the first in the list is given. Round 1 has no turn, so the second lookup gives
    // null.
    g.turns = {GameTurn{{}, false, 3, 20}, GameTurn{{}, true, 3, 10}, GameTurn{{}, false, 3, 10}};
    EXPECT_EQ(g.GetTurnByRound(g.GetLatestRound(), 10), &g.turns[1]);
    EXPECT_EQ(g.GetTurnByRound(&g.rounds[0], 10), nullptr);
}

TEST(GameRound, QuestionsAndTheSelectedCategory) {
    // Three candidates mean that nothing is selected yet. Selecting one shrinks the list to that
    // category, and an empty list has no selection either.
    GameRound r = Round(0, {{1, "a", "a"}, {2, "b", "b"}, {3, "c", "c"}});
    EXPECT_FALSE(r.GetSelectedCategory());
    r.SetSelectedCategory({2, "b", "b"});
    ASSERT_EQ(r.categories.size(), 1u);
    EXPECT_EQ(r.GetSelectedCategory()->id, 2);
    EXPECT_FALSE(Round(0).GetSelectedCategory());

    // The id decides whether a question is already there: the second one with id 5 is dropped
    // though its text differs, which leaves 5 and 6 in the order they were added.
    r.AddQuestion(Q(5, "first"));
    r.AddQuestion(Q(6));
    r.AddQuestion(Q(5, "other text, same id"));
    ASSERT_EQ(r.GetQuestions().size(), 2u);
    EXPECT_EQ(r.GetQuestions()[0].question, "first");
    EXPECT_EQ(r.GetQuestions()[1].id, 6);
    r.SetQuestions({Q(7)});
    ASSERT_EQ(r.GetQuestions().size(), 1u);
}

TEST(GameTurn, StepIndexSortedAnswersAndAnsweredSteps) {
    GameTurn t;
    // No answers give -1, one below the first step; the shuffled answers for steps 0 to 2 give 2.
    EXPECT_EQ(t.stepIndex(), -1);
    auto at = [](std::int32_t index) {
        GameAnswer a;
        a.index = index;
        return a;
    };
    t.answers = {at(2), at(0), at(1)};
    EXPECT_EQ(t.stepIndex(), 2);
    std::vector<std::int32_t> indexes;
    for (const auto& a : t.GetSortedAnswers()) indexes.push_back(a.index);
    EXPECT_EQ(indexes, (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(t.answers[0].index, 2);  // the list keeps its order

    // An answer counts once its endDate is later than its startDate. A missing endDate and one
    // equal to startDate both leave it open.
    GameAnswer a;
    a.startDate = kStart;
    a.finishDate = kStart + std::chrono::seconds(5);
    EXPECT_FALSE(a.IsAnswered());  // finishDate plays no part
    a.endDate = kStart;
    EXPECT_FALSE(a.IsAnswered());
    a.endDate = kStart + std::chrono::seconds(1);
    EXPECT_TRUE(a.IsAnswered());
}

TEST(GameChatClearDate, OneEntryPerMatch) {
    GameChatClearDate dates;
    EXPECT_FALSE(dates.GetDateTime(1));
    dates.Add(1, kStart);
    dates.Add(2, kStart);
    // Adding match 1 again moves its date instead of making a second entry, so two entries remain.
    dates.Add(1, kStart + std::chrono::hours(1));
    ASSERT_EQ(dates.gameDates.size(), 2u);
    EXPECT_EQ(dates.GetDateTime(1), kStart + std::chrono::hours(1));
    dates.Remove(42);
    EXPECT_EQ(dates.gameDates.size(), 2u);
    dates.Remove(1);
    EXPECT_FALSE(dates.GetDateTime(1));
    EXPECT_EQ(dates.GetDateTime(2), kStart);
    dates.RemoveAll();
    EXPECT_TRUE(dates.gameDates.empty());
}

TEST(Game, StoredFormKeepsEverythingButQuestionsAndTheStepIndex) {
    Game g = Match(Opponent(20, 4), 6);
    g.entityId = "e-1";
    g.gameTurn = GameTurnType::SecondUser;
    g.newChatMessageCount = 3;
    g.showedReward = true;
    // 12.5 has an exact binary form, so the round trip through text cannot make it differ by
    // rounding.
    g.remainingMinutes = 12.5f;
    g.rounds = {Round(0, {{4, "History", "history"}})};
    g.rounds[0].AddQuestion(Q(1));
    GameAnswer a;
    a.startDate = kStart;
    a.endDate = kStart + std::chrono::seconds(8);
    a.answer = MultipleChoice::C;
    a.rightAnswered = true;
    g.turns = {GameTurn{{a}, true, 0, 10}};

    JsonService json;
    const std::string text = json.Serialize(g);
    EXPECT_EQ(text.find("stepIndex"), std::string::npos);
    EXPECT_EQ(text.find("questions"), std::string::npos);
    EXPECT_EQ(text.find("endDate\":null"), std::string::npos);  // nulls left out
    auto back = json.Deserialize<Game>(text);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->rounds[0].GetQuestions().empty());
    // The stored text holds no questions, so they are put back by hand and the equality below
    // speaks for the rest of the match.
    back->rounds[0].SetQuestions(g.rounds[0].GetQuestions());
    EXPECT_EQ(*back, g);
}

}  // namespace
