/*
 * Drives the game helper against a loopback server with canned replies, comparing what the
 * callback receives, what the match in memory holds and what a restart finds stored. Tests load
 * the game data and the helper's game list first, then set a route and make the call that uses it;
 * a route stays in force until it is replaced. The coin balance, the cached list and the device
 * clock are shared by the steps of a test. A restart reloads the list as new objects, so a test
 * that goes on must take its match from the helper again.
 */
#include "Services/Games/GamesFixture.h"

#include "Services/Infrastructure/ServiceLog.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Palquin;
using namespace Palquin::Services;
using namespace Palquin::Services::Infrastructure;
using namespace Palquin::Domain::Games;
using Palquin::Domain::Enums::Category;
using Palquin::Domain::Enums::MultipleChoice;
using Palquin::Testing::LoopbackReply;
using Palquin::Testing::LoopbackRequest;
using Question = Palquin::Domain::Games::Questions::Question;

namespace {

using GameResponse = ServiceResponse<GamePtr>;
using QuestionResponse = ServiceResponse<std::optional<Question>>;

// Adds warning capture and shortcuts for matches seen from player 77, whose turn the helpers below
// look up.
class GameHelperServiceTest : public Palquin::Testing::GamesFixture {
protected:
    std::vector<std::string> warnings;
    ServiceLog::Sink previousSink;

    void SetUp() override {
        GamesFixture::SetUp();
        // The sink captures this, so it has to be replaced before the fixture is destroyed; a
        // later warning would otherwise write to a dead vector. The line arrives as a view and is
        // copied into a string of its own, as the view need not outlast the call.
        previousSink = ServiceLog::SetSink([this](ServiceLog::Level level, std::string_view line) {
            if (level == ServiceLog::Level::Warning) warnings.emplace_back(line);
        });
    }
    void TearDown() override {
        // Restored before the base teardown, so anything logged from there on goes to the earlier
        // sink.
        ServiceLog::SetSink(std::move(previousSink));
        GamesFixture::TearDown();
    }

    // Gets a match through the helper, which also caches and stores it. The checks are EXPECT
    // because ASSERT cannot be used in a function that returns a value; with no response the
    // result is null, so callers that go on dereference it at their own risk.
    GamePtr Fetch(std::int64_t id, const std::string& json) {
        server.Route("GET", ApiPath("TurnBasedGames/GetGame"), LoopbackReply::Envelope(0, "", json));
        auto r = Run<GameResponse>([&](auto cb) { return helper->GetGame(id, cb); });
        EXPECT_TRUE(r && r->isSucceeded && r->output);
        return r ? r->output : nullptr;
    }
    // Asks for the question of the turn's next step. The match must have a latest round and a turn
    // for 77, since both are dereferenced unchecked, and the references into the match must stay
    // valid until Run returns.
    std::optional<QuestionResponse> Step(const GamePtr& game) {
        GameRound& round = *game->GetLatestRound();
        GameTurn& turn = *game->GetTurnByRound(&round, 77);
        return Run<QuestionResponse>([&](auto cb) { return helper->GetStep(game, round, turn, cb); });
    }
    // Returns a reference into the match, so it is good only while something still owns that
    // match.
    GameTurn& Mine(Game& game) { return *game.GetTurnByRound(game.GetLatestRound(), 77); }
    // What a new run of the app finds on the device.
    GamePtr StoredAfterRestart(std::int64_t id) {
        Restart();
        EXPECT_TRUE(helper->LoadAllGames());
        // value_or yields a vector of its own, but the pointers in it are the helper's, so the
        // result is the cached match itself and not a copy.
        for (const auto& g : helper->games().value_or(std::vector<GamePtr>{}))
            if (g->id == id) return g;
        return nullptr;
    }
    // The answer is 2 whether the step is right or wrong; only answeredCorrectly differs, so a
    // reader of this JSON has to go by that flag.
    static std::string AnsweredStep(int index, bool right) {
        return R"({"index":)" + std::to_string(index) + R"(,"answer":2,"answeredCorrectly":)" +
               (right ? "true" : "false") + R"(,"startDate":"2026-04-02T09:00:00","endDate":"2026-04-02T09:00:10"})";
    }
};

}  // namespace

TEST_F(GameHelperServiceTest, AWholeTurnOfThreeQuestionsIsKeptOnTheDeviceStepByStep) {
    LoadGameData(100);
    ASSERT_TRUE(helper->LoadAllGames());
    GamePtr game = Fetch(1, MatchJson(1));
    ASSERT_TRUE(game);
    EXPECT_TRUE(game->entityId);
    // The SelectCategory reply below carries no data, so the id 4 found after each restart has to
    // come from what the device itself stored.
    game->GetLatestRound()->SetSelectedCategory({4, "History", "history"});
    helper->Save(*game);
    server.Route("POST", ApiPath("TurnBasedGames/SelectCategory"), LoopbackReply::Envelope(0, ""));
    auto selected = Run<ServiceResponse<>>([&](auto cb) {
        return helper->SelectCategory(game, *game->GetLatestRound(), {4, "History", "history"}, cb);
    });
    ASSERT_TRUE(selected && selected->isSucceeded);

    server.Route("POST", ApiPath("TurnBasedGames/UseExtraTime"),
                 LoopbackReply::Envelope(0, "", R"({"remainingSeconds":30})"));
    server.Route("POST", ApiPath("TurnBasedGames/UseTwoWrongChoicesHint"), LoopbackReply::Envelope(0, "", "[0,1]"));
    const int questionIds[] = {201, 202, 203};
    int coins = 100;
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        // Set again for each step so that the reply fits the index asked for. That index is the
        // number of steps already started: with two answers on the turn, the query ends in
        // index=2.
        server.Route("GET", ApiPath("TurnBasedGames/GetStep"),
                     LoopbackReply::Envelope(0, "", StepJson(questionIds[step], step)));
        auto q = Step(game);
        ASSERT_TRUE(q && q->isSucceeded && q->output);
        EXPECT_EQ(server.LastRequest()->query, "gameId=1&index=" + std::to_string(step));
        EXPECT_EQ(q->output->id, questionIds[step]);
        EXPECT_EQ(q->output->imageUrl, "https://img/1.png");

        helper->StartAnswerLatestQuestion(*game);
        // Starting a step adds its answer, and stepIndex() is the position of the newest one: 0
        // after the first start, not 1.
        EXPECT_EQ(Mine(*game).stepIndex(), step);
        deviceTicks += 5 * DateTime::TicksPerSecond;
        if (step == 0) {
            // The request to the server leaves the balance alone; the Consume call after it takes
            // the coins. The balance goes from 100 to 70 in step 0 and to 30 in step 1.
            auto help = Run<ServiceResponse<std::optional<Models::Games::UseExtraTimeServiceOutput>>>(
                [&](auto cb) { return games.UseExtraTime(1, step, cb); });
            ASSERT_TRUE(help && help->isSucceeded);
            EXPECT_TRUE(helper->ConsumeExtraTimeHelp());
            coins -= 30;
        }
        if (step == 1) {
            auto help = Run<ServiceResponse<std::optional<std::vector<MultipleChoice>>>>(
                [&](auto cb) { return games.UseToWrongChoicesHint(1, step, cb); });
            ASSERT_TRUE(help && help->isSucceeded);
            EXPECT_TRUE(helper->ConsumeUseTwoWrongChoicesHint());
            coins -= 40;
        }
        EXPECT_EQ(Coins(), coins);
        // Step 1 ends wrong and without a choice, the others right with C, so both forms of a
        // stored answer are read back.
        helper->EndAnswerLatestQuestion(*game, step != 1, step == 1 ? std::nullopt : std::optional(MultipleChoice::C));

        // Written through: a restart now finds exactly this progress.
        GamePtr stored = StoredAfterRestart(1);
        ASSERT_TRUE(stored);
        const GameTurn& turn = Mine(*stored);
        ASSERT_EQ(turn.answers.size(), std::size_t(step + 1));
        EXPECT_TRUE(turn.answers.back().IsAnswered());
        EXPECT_EQ(turn.answers.back().rightAnswered, step != 1);
        EXPECT_EQ(turn.answers.back().answer, step == 1 ? std::nullopt : std::optional(MultipleChoice::C));
        EXPECT_EQ(stored->GetLatestRound()->GetSelectedCategory()->id, 4);
        EXPECT_TRUE(stored->GetLatestRound()->GetQuestions().empty());  // questions live in memory only
        EXPECT_FALSE(helper->GetLatestUnansweredQuestion(*stored));       // so none is at hand after a restart
        // Going on with the reloaded match makes the next step build on stored state instead of
        // what was left in memory.
        game = stored;
    }
    EXPECT_EQ(Coins(), 30);  // two helps: 30 and 40

    bool submitted = false;
    // The callback has run by the time the call returns, so the flag can be read without advancing
    // anything.
    helper->SubmitLatestAnswers(*game, [&] { submitted = true; });
    EXPECT_TRUE(submitted);
    ASSERT_TRUE(StoredAfterRestart(1));
    EXPECT_TRUE(Mine(*StoredAfterRestart(1)).finished);

    game = helper->games()->front();
    // Both values are set only on the device and must survive the merge with the server's reply
    // below.
    game->SetNewChatMessageCount(2);
    game->showedReward = true;
    helper->Save(*game);
    const std::string steps =
        "[" + AnsweredStep(0, true) + "," + AnsweredStep(1, false) + "," + AnsweredStep(2, true) + "]";
    std::string reply =
        MatchJson(1, 88, steps, R"("selectedCategory":{"id":4,"title":"History","uniqueName":"history"},)");
    server.Route("GET", ApiPath("TurnBasedGames/GetGame"), LoopbackReply::Envelope(0, "", reply));
    auto updated = Run<GameResponse>([&](auto cb) { return helper->UpdateGame(game, cb); });
    ASSERT_TRUE(updated && updated->isSucceeded);
    // The update is written into the caller's object, so the pointer stays the same and a screen
    // holding it sees the new state.
    EXPECT_EQ(updated->output, game);
    EXPECT_EQ(game->GetLatestRound()->GetQuestions().size(), 3u);  // the server's copy brings them back
    GamePtr reloaded = StoredAfterRestart(1);
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(Mine(*reloaded).answers.size(), 3u);
    EXPECT_FALSE(Mine(*reloaded).answers[1].rightAnswered);
    EXPECT_EQ(reloaded->newChatMessageCount, 2);
    EXPECT_TRUE(reloaded->showedReward);
    EXPECT_EQ(helper->games()->size(), 1u);
}

TEST_F(GameHelperServiceTest, ATurnResumedWithThreeStartedStepsIsSubmittedWithoutAskingForAFourth) {
    LoadGameData();
    helper->LoadAllGames();
    // The third step has a start but neither an answer nor an end, as if the app had stopped in
    // the middle of it.
    const std::string steps = "[" + AnsweredStep(0, true) + "," + AnsweredStep(1, true) +
                              R"(,{"index":2,"startDate":"2026-04-02T09:01:00"}])";
    GamePtr game = Fetch(1, MatchJson(1, 88, steps));
    ASSERT_EQ(Mine(*game).answers.size(), 3u);
    // This route would fail the call if it were used, so a success shows the helper answered by
    // itself. Clearing the requests removes the earlier GetGame from the record.
    server.Route("GET", ApiPath("TurnBasedGames/GetStep"), LoopbackReply::Envelope(1, "no such step"));
    server.ClearRequests();
    auto q = Step(game);
    ASSERT_TRUE(q);
    // Success with no output means that the turn has no step left. Callers have to test the output
    // as well as isSucceeded.
    EXPECT_TRUE(q->isSucceeded);
    EXPECT_FALSE(q->output);
    EXPECT_TRUE(server.RequestsTo(ApiPath("TurnBasedGames/GetStep")).empty());
    GamePtr stored = StoredAfterRestart(1);
    const GameTurn& turn = Mine(*stored);
    EXPECT_TRUE(turn.finished);
    EXPECT_TRUE(turn.answers[2].IsAnswered());  // the unfinished step counts as answered wrong
    EXPECT_FALSE(turn.answers[2].rightAnswered);
    EXPECT_FALSE(turn.answers[2].answer);
    EXPECT_TRUE(turn.answers[0].rightAnswered);
}

TEST_F(GameHelperServiceTest, AStepQuestionIsAddedOnceAndOnlyWhileTheTurnHasStepsLeft) {
    LoadGameData();
    helper->LoadAllGames();
    GamePtr game = Fetch(1, MatchJson(1));
    server.Route("GET", ApiPath("TurnBasedGames/GetStep"), LoopbackReply::Envelope(0, "", StepJson(101, 0)));
    auto q = Step(game);
    ASSERT_TRUE(q && q->output);
    EXPECT_EQ(game->GetLatestRound()->GetQuestions().size(), 3u);  // 101 came with the round already
    EXPECT_EQ(q->output->imageUrl, "https://img/1.png");           // the answer is fresh, with its media
    // The copy already in the round is kept as it was; the media is only in the question handed to
    // the callback.
    EXPECT_FALSE(game->GetLatestRound()->GetQuestions()[0].imageUrl);

    server.Route("GET", ApiPath("TurnBasedGames/GetStep"), LoopbackReply::Envelope(0, "", StepJson(300, 2)));
    // Two starts put two answers on the turn, so the next request is for index 2. Question 300 is
    // new to the round and is appended, which makes four.
    helper->StartAnswerLatestQuestion(*game);
    helper->StartAnswerLatestQuestion(*game);
    q = Step(game);
    ASSERT_TRUE(q && q->output);
    EXPECT_EQ(server.LastRequest()->query, "gameId=1&index=2");
    EXPECT_EQ(game->GetLatestRound()->GetQuestions().size(), 4u);
    EXPECT_EQ(game->GetLatestRound()->GetQuestions().back().id, 300);
    // The pick is 103, not the 300 just appended, so it does not simply take the last question in
    // the list.
    EXPECT_EQ(helper->GetLatestUnansweredQuestion(*game)->id, 103);

    server.Route("GET", ApiPath("TurnBasedGames/GetStep"), LoopbackReply::Status(500));
    // A copy by value, taken before the failing call, so that the comparison afterwards would show
    // a half-made change.
    GamePtr before = std::make_shared<Game>(*game);
    q = Step(game);
    ASSERT_TRUE(q);
    EXPECT_FALSE(q->isSucceeded);
    EXPECT_FALSE(q->output);
    EXPECT_EQ(*game, *before);
    ClearPending();
}

TEST_F(GameHelperServiceTest, TheAnswerBookkeepingRefusesACallersMistakeAndChangesNothing) {
    LoadGameData();
    helper->LoadAllGames();
    GamePtr game = Fetch(1, MatchJson(1));
    Game noRounds;
    noRounds.firstUser = GameUser{{}, {}, 77, 1, 0};
    // Also a copy, so clearing its turns leaves the match used further down intact.
    Game noTurn = *game;
    noTurn.turns.clear();

    // Turns an exception into text, or an empty string if none is thrown. std::out_of_range
    // derives from std::logic_error and must be caught first, or the range case would be reported
    // as invalid.
    auto message = [](auto&& f) -> std::string {
        try {
            f();
        } catch (const std::out_of_range& e) {
            return std::string("range: ") + e.what();
        } catch (const std::logic_error& e) {
            return std::string("invalid: ") + e.what();
        }
        return "";
    };
    EXPECT_EQ(message([&] { helper->StartAnswerLatestQuestion(noRounds); }),
              "invalid: There's no latest round in the game");
    EXPECT_EQ(message([&] { helper->EndAnswerLatestQuestion(noTurn, true, {}); }),
              "invalid: There's no turn for the selected round in the game");
    EXPECT_EQ(message([&] { helper->SubmitLatestAnswers(noTurn, {}); }),
              "invalid: There's no turn for the selected round in the game");
    // Here the turn exists but no step has been started, so there is no answer to close.
    EXPECT_EQ(message([&] { helper->EndAnswerLatestQuestion(*game, true, {}); }),
              "invalid: You can't finish a question unless you start it first");

    helper->StartAnswerLatestQuestion(*game);
    deviceTicks += DateTime::TicksPerSecond;
    helper->EndAnswerLatestQuestion(*game, true, MultipleChoice::A);
    EXPECT_EQ(message([&] { helper->EndAnswerLatestQuestion(*game, false, MultipleChoice::B); }),
              "invalid: You can't answer more than once");
    // The refused second call tried to store B; the A from the first must remain.
    EXPECT_EQ(Mine(*game).answers[0].answer, MultipleChoice::A);
    helper->StartAnswerLatestQuestion(*game);  // the previous step need not be answered to start the next
    bool called = false;
    // Only two steps are started, one short of three, so neither the callback nor the finished
    // flag may be touched.
    EXPECT_EQ(message([&] { helper->SubmitLatestAnswers(*game, [&] { called = true; }); }),
              "invalid: You should sumbit 3 answers");
    EXPECT_FALSE(called);
    EXPECT_FALSE(Mine(*game).finished);
    helper->StartAnswerLatestQuestion(*game);
    EXPECT_EQ(Mine(*game).answers[2].index, 2);
    // The fourth start is the one mistake here reported as out_of_range, hence the other prefix.
    EXPECT_EQ(message([&] { helper->StartAnswerLatestQuestion(*game); }),
              "range: Maximum number of answers per a turn is 3");
    EXPECT_EQ(Mine(*game).answers.size(), 3u);
    // Nothing is offered once three steps are started, even though the last two were never closed.
    EXPECT_FALSE(helper->GetLatestUnansweredQuestion(*game));
    EXPECT_EQ(Mine(*StoredAfterRestart(1)).answers.size(), 3u);
}

TEST_F(GameHelperServiceTest, CategoryChangesDebitOnlyAfterSuccessAndHelpsOnlyWhenCovered) {
    // A change of categories costs 20, so starting from 10 shows whether the balance may go below
    // zero: 10 - 20 = -10.
    LoadGameData(10);
    helper->LoadAllGames();
    GamePtr game = Fetch(1, MatchJson(1));
    server.Route("POST", ApiPath("TurnBasedGames/ChangeCategories"), LoopbackReply::Envelope(3, "no"));
    using Change = ServiceResponse<std::optional<std::vector<Models::Games::ChangeCategoriesServiceOutput>>>;
    auto failed = Run<Change>([&](auto cb) { return helper->ChangeCategories(game, *game->GetLatestRound(), cb); });
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->isSucceeded);
    EXPECT_FALSE(failed->output);
    EXPECT_EQ(Coins(), 10);
    EXPECT_EQ(game->GetLatestRound()->categories.size(), 2u);

    server.Route("POST", ApiPath("TurnBasedGames/ChangeCategories"),
                 LoopbackReply::Envelope(
                     0, "", R"([{"id":8,"title":"Music","uniqueName":"music"},{"id":9,"title":"Film"},{"id":2}])"));
    // Records the balance as the callback sees it, to prove that the debit comes first. The start
    // value -1 matches neither 10 nor -10, so a callback that never ran would show.
    int coinsSeen = -1;
    auto changed = Run<Change>([&](auto cb) {
        return helper->ChangeCategories(game, *game->GetLatestRound(), [&, cb](const Change& r) {
            coinsSeen = Coins();
            cb(r);
        });
    });
    ASSERT_TRUE(changed && changed->isSucceeded && changed->output);
    EXPECT_EQ(Coins(), -10);  // the server charged it: the balance follows even below zero
    EXPECT_EQ(coinsSeen, -10);
    std::vector<std::int32_t> ids;
    // The loop walks categories inside a match that the helper's list keeps alive, so the body
    // must not restart or clear the helper. The new offer replaces the old one in the server's
    // order, and id 2 is kept though it came without a title.
    for (const auto& c : StoredAfterRestart(1)->GetLatestRound()->categories) ids.push_back(c.id);
    EXPECT_EQ(ids, (std::vector<std::int32_t>{8, 9, 2}));

    // A success that brings no offer still cost the change; the shown offer stays.
    game = helper->games()->front();
    server.Route("POST", ApiPath("TurnBasedGames/ChangeCategories"), LoopbackReply::Envelope(0, ""));
    auto bare = Run<Change>([&](auto cb) { return helper->ChangeCategories(game, *game->GetLatestRound(), cb); });
    ASSERT_TRUE(bare && bare->isSucceeded);
    EXPECT_FALSE(bare->output);
    EXPECT_EQ(Coins(), -30);
    EXPECT_EQ(game->GetLatestRound()->categories.size(), 3u);

    struct Case {
        const char* name;
        int coins;
        bool (GameHelperService::*consume)();
        bool taken;
        int after;
    };
    // Unlike a change of categories, a help is refused when the balance does not cover it: 30
    // coins pay for extra time and leave 0, while 29 stay 29.
    const Case cases[] = {
        {"extra time, exactly the price", 30, &GameHelperService::ConsumeExtraTimeHelp, true, 0},
        {"extra time, one coin short", 29, &GameHelperService::ConsumeExtraTimeHelp, false, 29},
        {"two wrong choices", 100, &GameHelperService::ConsumeUseTwoWrongChoicesHint, true, 60},
        {"two wrong choices, short", 39, &GameHelperService::ConsumeUseTwoWrongChoicesHint, false, 39},
        {"answer twice", 60, &GameHelperService::ConsumeAllowAnsweringMultipleTime, true, 0},
        {"answer twice, short", 59, &GameHelperService::ConsumeAllowAnsweringMultipleTime, false, 59},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row sets its own balance, so no row depends on the one before or on the -30 left
        // above.
        startup.gameData()->accountDetails->coins(c.coins);
        EXPECT_EQ(((*helper).*c.consume)(), c.taken);
        EXPECT_EQ(Coins(), c.after);
    }
}

TEST_F(GameHelperServiceTest, NewRankedMatchesAreCachedAndAnnouncedAfterTheirCaller) {
    LoadGameData();
    helper->LoadAllGames();
    // Must be false beforehand, or finding it true after the match is created would prove nothing.
    ASSERT_FALSE(startup.gameData()->accountDetails->isFirstGamePlayed);
    std::vector<std::string> order;
    // Declared after order, so the subscription is destroyed before the vector its handler writes
    // to.
    Platform::Engine::Subscription s =
        helper->rankedMatchCreated.Subscribe([&](GamePtr g) { order.push_back("event " + std::to_string(g->id)); });
    server.Route("POST", ApiPath("TurnBasedGames/NewRankedGame"), LoopbackReply::Envelope(0, "", MatchJson(7, 0)));
    auto r = Run<GameResponse>([&](auto cb) {
        return helper->CreateRankedMatch(24, 5, [&, cb](const GameResponse& x) {
            order.push_back("callback");
            cb(x);
        });
    });
    ASSERT_TRUE(r && r->output);
    EXPECT_EQ(order, (std::vector<std::string>{"callback", "event 7"}));
    EXPECT_TRUE(startup.gameData()->accountDetails->isFirstGamePlayed);
    EXPECT_TRUE(r->output->entityId);
    // No opponent yet: the opponent's turn is kept under -1.
    EXPECT_NE(r->output->GetTurnByRound(r->output->GetLatestRound(), -1), nullptr);
    EXPECT_TRUE(StoredAfterRestart(7));

    order.clear();
    // The refusal carries a complete match on purpose: code 14 must win over the data, leaving no
    // output, no event and no new entry in the list.
    server.Route("POST", ApiPath("TurnBasedGames/NewRankedGameByCoin"),
                 LoopbackReply::Envelope(14, "full", MatchJson(8)));
    r = Run<GameResponse>([&](auto cb) { return helper->CreateRankedMatchByCoin(24, cb); });
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->output);
    EXPECT_EQ(r->resultCode, Domain::Enums::ApiResultCode(14));
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(helper->games()->size(), 1u);
    EXPECT_EQ(Coins(), 100);
}

TEST_F(GameHelperServiceTest, TheCacheMergesRepairsAndForgetsMatches) {
    LoadGameData();
    // Before loading there is no list at all, which is different from the empty list a load finds
    // when nothing is stored.
    EXPECT_FALSE(helper->games());
    helper->LoadAllGames();
    GamePtr first = Fetch(1, MatchJson(1));
    Fetch(2, MatchJson(2, 88, "[]", "", 3));
    EXPECT_EQ(helper->GetPlayingGames().size(), 1u);
    // Each of the two matches was new to the cache when fetched, and each left one such warning.
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), "UpdateCache"), 2);

    // A screen holding another object for a cached match puts it in the list.
    auto copy = std::make_shared<Game>(*first);
    server.Route("GET", ApiPath("TurnBasedGames/GetGame"), LoopbackReply::Envelope(0, "", MatchJson(1)));
    auto r = Run<GameResponse>([&](auto cb) { return helper->UpdateGame(copy, cb); });
    ASSERT_TRUE(r && r->isSucceeded);
    EXPECT_EQ(helper->games()->front(), copy);
    EXPECT_EQ(warnings.back(), "In-memory game is not synced!");
    EXPECT_EQ(helper->games()->size(), 2u);

    // A match the cache never stored is given its row instead of failing.
    auto outsider = std::make_shared<Game>();
    outsider->id = 3;
    server.Route("GET", ApiPath("TurnBasedGames/GetGame"), LoopbackReply::Envelope(0, "", MatchJson(3)));
    r = Run<GameResponse>([&](auto cb) { return helper->UpdateGame(outsider, cb); });
    ASSERT_TRUE(r && r->isSucceeded);
    EXPECT_TRUE(outsider->entityId);
    EXPECT_EQ(helper->games()->size(), 3u);

    helper->SetChatClearDate(1, DateTime::FromParts(2026, 4, 1, 8, 0, 0));
    // The later call replaces the first date, 08:00 by 09:00. Match 99 is not in the list, yet its
    // date is kept too.
    helper->SetChatClearDate(1, DateTime::FromParts(2026, 4, 1, 9, 0, 0));
    helper->SetChatClearDate(99, DateTime::FromParts(2026, 4, 1, 7, 0, 0));
    Restart();
    // Read straight after the restart, so the dates do not depend on LoadAllGames.
    EXPECT_EQ(helper->GetChatClearDate(1), DateTime::FromParts(2026, 4, 1, 9, 0, 0));
    helper->DeleteGame(99);  // not cached: its date goes all the same
    helper->LoadAllGames();
    // Deleted after loading, so both the list and the stored row must go: three matches become two
    // after the next restart.
    helper->DeleteGame(2);
    Restart();
    EXPECT_FALSE(helper->GetChatClearDate(99));
    EXPECT_TRUE(helper->GetChatClearDate(1));
    helper->LoadAllGames();
    EXPECT_EQ(helper->games()->size(), 2u);
    helper->ClearCache();
    // Clearing goes back to the state before loading and also removes what is stored, so the load
    // after the restart gives an empty list.
    EXPECT_FALSE(helper->games());
    EXPECT_FALSE(helper->GetChatClearDate(1));
    Restart();
    helper->LoadAllGames();
    EXPECT_TRUE(helper->games()->empty());
    EXPECT_FALSE(helper->GetChatClearDate(1));
}

TEST_F(GameHelperServiceTest, LoadedQuestionsAreTheRoundsOwn) {
    LoadGameData();
    helper->LoadAllGames();
    GamePtr game = Fetch(1, MatchJson(1, 88, "[]", R"("selectedCategory":{"id":5,"title":"Art","uniqueName":"art"},)"));
    // With a category already selected, the round holds just that one.
    ASSERT_EQ(game->GetLatestRound()->categories.size(), 1u);
    EXPECT_EQ(game->GetLatestRound()->GetSelectedCategory()->id, 5);
    server.ClearRequests();
    std::optional<ServiceResponse<std::vector<Question>>> r;
    // Started directly instead of through Run, so r is set only if the callback comes without
    // waiting for a later advance. The empty request list below shows that the questions were
    // taken from the round.
    runner.Start(helper->LoadQuestions(game, *game->GetLatestRound(), [&](const auto& x) { r = x; }));
    ASSERT_TRUE(r);  // answered within the first advance
    EXPECT_TRUE(r->isSucceeded);
    ASSERT_EQ(r->output.size(), 3u);
    EXPECT_EQ(r->output[0].gameId, 1);
    EXPECT_EQ(r->output[0].correctAnswer, MultipleChoice::C);
    EXPECT_TRUE(server.Requests().empty());
}
