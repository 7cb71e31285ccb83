/*
 * Drives the game service through the HTTP client to a loopback server and checks what is sent,
 * what is charged and what comes back. Two tests walk one shared table of operations, once with
 * the device online and once with it unreachable; the others start single calls against a chosen
 * reply. Each test begins by loading the game-data snapshot, because the player's coins are read
 * from it. That balance carries over from call to call until the snapshot is loaded again, so
 * debits within a test add up. A call may also leave a pending request behind, which several steps
 * clear before the next call.
 */
#include "Services/Games/GamesFixture.h"

#include "Platform/Engine/Application.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace Palquin;
using namespace Palquin::Services;
using namespace Palquin::Services::Infrastructure;
using namespace Palquin::Services::Models::Games;
using Palquin::Domain::Enums::MultipleChoice;
using Palquin::Platform::Engine::Application;
using Palquin::Platform::Engine::NetworkReachability;
using Palquin::Platform::Engine::Routine;
using Palquin::Testing::LoopbackReply;

namespace {

// Adds to the fixture the two things these tests share: the operation table for the sweeps, and a
// helper that pairs one canned reply with one call.
class GameServiceTest : public Palquin::Testing::GamesFixture {
protected:
    using Op = Operation<GameService>;
    // The third column is compared exactly with the body of a POST or the query of a GET, so
    // member order and spacing count. A POST without arguments is expected to carry a single
    // space, a GET without arguments an empty query. The two NewRankedGameByCoin rows are the ones
    // that cost coins; adding or removing such a row changes the balance expected after the sweep.
    static std::vector<Op> Operations() {
        using Cb = std::function<void(const ServiceResponse<>&)>;
        // Keeps its own copy of the callback, since the routine can outlive the starter that was
        // handed it. The starters capture by value for a like reason: the table is returned and
        // used after this local is gone.
        auto plain = [](Cb cb) { return [cb](const ServiceResponse<>& r) { cb(r); }; };
        return {
            {"POST", "TurnBasedGames/AcceptFriendlyGame", R"({"userId":5})",
             [=](GameService& s, Cb cb) { return s.AcceptFriendlyGame(5, plain(cb)); }},
            {"POST", "TurnBasedGames/ActiveUnlimitedGame", " ",
             [=](GameService& s, Cb cb) { return s.ActiveUnlimitedGame(plain(cb)); }},
            {"POST", "TurnBasedGames/AllowAnsweringMultipleTime", R"({"gameId":1,"index":2})",
             [=](GameService& s, Cb cb) { return s.AllowAnsweringMultipleTime(1, 2, plain(cb)); }},
            {"POST", "TurnBasedGames/Answer", R"({"gameId":1,"index":2,"userAnswer":2})",
             [=](GameService& s, Cb cb) { return s.Answer(1, 2, MultipleChoice::C, cb); }},
            {"POST", "TurnBasedGames/ChangeCategories", R"({"gameId":1})",
             [=](GameService& s, Cb cb) { return s.ChangeCategories(1, cb); }},
            {"POST", "TurnBasedGames/DeleteFinishedGames", " ",
             [=](GameService& s, Cb cb) { return s.DeleteFinishedGames(plain(cb)); }},
            {"GET", "TurnBasedGames/GetRecordGameGroups", "",
             [=](GameService& s, Cb cb) { return s.GetRecordGameGroups(cb); }},
            {"GET", "TurnBasedGames/GetCorrectAnswer", "gameId=1&index=2",
             [=](GameService& s, Cb cb) { return s.GetCorrectAnswer(1, 2, cb); }},
            {"GET", "TurnBasedGames/GetDescriptiveAnswer", "id=3",
             [=](GameService& s, Cb cb) { return s.GetDescriptiveAnswer(3, cb); }},
            {"GET", "TurnBasedGames/GetGame", "gameId=1", [=](GameService& s, Cb cb) { return s.GetGame(1, cb); }},
            {"GET", "TurnBasedGames/GetGameHistories", "",
             [=](GameService& s, Cb cb) { return s.GetGamesHistory(cb); }},
            {"GET", "TurnBasedGames/GetStep", "gameId=1&index=0",
             [=](GameService& s, Cb cb) { return s.GetStep(1, 0, cb); }},
            {"POST", "TurnBasedGames/NewRankedGame", R"({"turnDuration":24})",
             [=](GameService& s, Cb cb) { return s.NewRankedGame(24, cb); }},
            {"POST", "TurnBasedGames/NewRankedGame", R"({"turnDuration":24,"missionTaskId":9})",
             [=](GameService& s, Cb cb) { return s.NewRankedGame(24, 9, cb); }},
            {"POST", "TurnBasedGames/NewRankedGameByCoin", R"({"turnDuration":24})",
             [=](GameService& s, Cb cb) { return s.NewRankedGameByCoin(24, cb); }},
            {"POST", "TurnBasedGames/NewRankedGameByCoin", R"({"turnDuration":24})",
             [=](GameService& s, Cb cb) { return s.NewRankedGameByCoin(24, std::nullopt, cb); }},
            {"GET", "TurnBasedGames/GetTurnDurations", "",
             [=](GameService& s, Cb cb) { return s.GetTurnDurations(cb); }},
            {"POST", "TurnBasedGames/RejectFriendlyGame", R"({"userId":6})",
             [=](GameService& s, Cb cb) { return s.RejectFriendlyGame(6, plain(cb)); }},
            {"POST", "TurnBasedGames/RequestFriendlyGame", R"({"userId":7})",
             [=](GameService& s, Cb cb) { return s.RequestFriendlyGame(7, plain(cb)); }},
            {"POST", "TurnBasedGames/SelectCategory", R"({"gameId":1,"categoryId":4})",
             [=](GameService& s, Cb cb) { return s.SelectCategory(1, 4, plain(cb)); }},
            {"POST", "TurnBasedGames/UseExtraTime", R"({"gameId":1,"index":2})",
             [=](GameService& s, Cb cb) { return s.UseExtraTime(1, 2, cb); }},
            {"POST", "TurnBasedGames/UseTwoWrongChoicesHint", R"({"gameId":1,"index":2})",
             [=](GameService& s, Cb cb) { return s.UseToWrongChoicesHint(1, 2, cb); }},
        };
    }

    // Callers name T themselves, because it cannot be deduced from the lambda they pass as start.
    // The lambda receives the callback and returns the routine to run.
    template <typename T>
    std::optional<ServiceResponse<T>> Call(const std::string& method, const std::string& path, LoopbackReply reply,
                                           std::function<Routine(ServiceCallback<T>)> start) {
        // The route has to be in place before the routine starts. Calling again with the same path
        // sets a new reply for it, which lets one test try several replies on one endpoint.
        server.Route(method, ApiPath(path), std::move(reply));
        return Run<ServiceResponse<T>>([&](auto cb) { return start(cb); });
    }
};

}  // namespace

// Every row is answered with a success that has no payload, so this covers routing and the single
// callback, not mapping.
TEST_F(GameServiceTest, EveryOperationReachesItsEndpointAndAnswersOnce) {
    LoadGameData();
    ExpectEachReachesItsEndpointOnce(games, Operations());
    // The snapshot starts at 100 and 100 - 50 - 50 = 0, which leaves no room in the sum for a
    // charge by the category change, extra time or hint rows.
    EXPECT_EQ(Coins(), 0);  // the two paid new matches took 50 each
}

// The snapshot is loaded first because that takes an HTTP exchange, and the sweep then switches
// the device to unreachable. The balance stays at 100 although the table holds two paid matches.
TEST_F(GameServiceTest, AnUnreachableDeviceGetsAnAnswerAtOnceAndNothingIsSentOrDebited) {
    LoadGameData();
    ExpectEachAnswersAtOnceWhenUnreachable(games, Operations());
    EXPECT_EQ(Coins(), 100);
}

TEST_F(GameServiceTest, APaidNewMatchDebitsTheExtraMatchPriceOnlyAfterSuccess) {
    // coinsAfter serves for two checks: the balance seen inside the callback and the balance once
    // the call is over.
    struct Case {
        const char* name;
        LoopbackReply reply;
        int coinsAfter;
    };
    // The envelope's code decides the debit, not the payload: code 0 takes 100 to 50 even with no
    // match in the reply, while code 14 leaves 100 although a match came with it.
    const Case cases[] = {
        {"success", LoopbackReply::Envelope(0, "", MatchJson(1)), 50},
        {"success without a payload", LoopbackReply::Envelope(0, ""), 50},
        {"server refusal with a payload", LoopbackReply::Envelope(14, "full", MatchJson(1)), 100},
        {"HTTP 503", LoopbackReply::Status(503), 100},
        {"HTTP 500", LoopbackReply::Status(500), 100},
        {"dropped connection", LoopbackReply::Close(), 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reloading puts the balance back to 100, so the cases do not depend on each other.
        // Without it the second success would end at 0 instead of 50.
        LoadGameData(100);
        // No case expects -1, so a value the callback never wrote cannot pass for a balance.
        int coinsInCallback = -1;
        auto r =
            Call<std::optional<GameServiceOutput>>("POST", "TurnBasedGames/NewRankedGameByCoin", c.reply, [&](auto cb) {
                // cb is copied because it is a parameter of the starter, which returns before the
                // reply arrives. The locals taken by reference live until the call has finished.
                return games.NewRankedGameByCoin(24, 3, [&, cb](const auto& x) {
                    coinsInCallback = Coins();
                    // Passes the response on to the waiting helper; without this the call would
                    // yield no result.
                    cb(x);
                });
            });
        ASSERT_TRUE(r);
        EXPECT_EQ(Coins(), c.coinsAfter);
        EXPECT_EQ(coinsInCallback, c.coinsAfter);  // debited before the caller runs
        // A case that fails can leave its request in the pending slot, so the slot is emptied
        // before the next case.
        ClearPending();
    }
    LoadGameData(100);
    // The ordinary new match goes through the same snapshot with the same extra match price, yet
    // must leave the balance at 100.
    auto plain = Call<std::optional<GameServiceOutput>>("POST", "TurnBasedGames/NewRankedGame",
                                                        LoopbackReply::Envelope(0, "", MatchJson(2)),
                                                        [&](auto cb) { return games.NewRankedGame(24, cb); });
    ASSERT_TRUE(plain && plain->isSucceeded && plain->output);
    EXPECT_EQ(plain->output->id, 2);
    EXPECT_EQ(Coins(), 100);
}

// Each block feeds hand-written JSON to one or more operations and checks the resulting model,
// including members the JSON leaves out.
TEST_F(GameServiceTest, RepliesAreMappedToTheServiceModels) {
    LoadGameData();
    {
        auto r = Call<std::optional<AnswerServiceOutput>>(
            "POST", "TurnBasedGames/Answer", LoopbackReply::Envelope(0, "", "{}"),
            [&](auto cb) { return games.Answer(1, 0, MultipleChoice::B, cb); });
        ASSERT_TRUE(r && r->output);
        // An empty object still gives an output, but its answer is absent. It must not turn into
        // 0, which stands for choice A.
        EXPECT_FALSE(r->output->correctAnswer);
        r = Call<std::optional<AnswerServiceOutput>>(
            "POST", "TurnBasedGames/Answer", LoopbackReply::Envelope(0, "", R"({"correctAnswer":3})"),
            [&](auto cb) { return games.Answer(1, 0, MultipleChoice::B, cb); });
        // Choices are numbered from A = 0, so 3 is D.
        EXPECT_EQ(r->output->correctAnswer, MultipleChoice::D);
    }
    {
        auto r = Call<std::optional<GetStepServiceOutput>>("GET", "TurnBasedGames/GetStep",
                                                           LoopbackReply::Envelope(0, "", StepJson(555, 1)),
                                                           [&](auto cb) { return games.GetStep(1, 1, cb); });
        ASSERT_TRUE(r && r->output);
        // StepJson writes 555 as triviaQuestionId and has no plain id member.
        EXPECT_EQ(r->output->id, 555);  // the question's id, not the step's
        EXPECT_EQ(r->output->index, 1);
        EXPECT_EQ(r->output->imageUrl, "https://img/1.png");
        // The reply has an imageUrl but no audioUrl, and the latter stays absent.
        EXPECT_FALSE(r->output->audioUrl);
        ClearPending();
    }
    {
        auto r = Call<std::optional<std::vector<ChangeCategoriesServiceOutput>>>(
            "POST", "TurnBasedGames/ChangeCategories",
            LoopbackReply::Envelope(0, "", R"([{"id":9,"title":"Sport","uniqueName":"sport"},{"id":3,"title":"Art"}])"),
            [&](auto cb) { return games.ChangeCategories(1, cb); });
        ASSERT_TRUE(r && r->output);
        ASSERT_EQ(r->output->size(), 2u);
        EXPECT_EQ((*r->output)[0], (ChangeCategoriesServiceOutput{9, "Sport", "sport"}));
        EXPECT_EQ((*r->output)[1].id, 3);
        // The snapshot prices a change at 20, so a debit made here would show as 80.
        EXPECT_EQ(Coins(), 100);  // the match cache debits a change, not this service
        ClearPending();
    }
    {
        // The two entries complement each other: the first has every plain member but no opponent,
        // the second has nothing but an opponent.
        auto r = Call<std::optional<std::vector<GameHistoryServiceOuput>>>(
            "GET", "TurnBasedGames/GetGameHistories",
            LoopbackReply::Envelope(
                0, "",
                R"([{"endDate":"2026-03-01T10:00:00","isGameStarter":true,"points":7,"receivedCoins":3,)"
                R"("receivedExperience":4,"receivedScore":5,"state":3,"type":1},)"
                R"({"opponent":{"id":8,"displayName":"Ali","avatar":"3","level":2,"points":6}}])"),
            [&](auto cb) { return games.GetGamesHistory(cb); });
        ASSERT_TRUE(r && r->output);
        ASSERT_EQ(r->output->size(), 2u);
        const auto& first = (*r->output)[0];
        EXPECT_FALSE(first.opponent);
        EXPECT_TRUE(first.isGameStarter);
        EXPECT_EQ(first.points, 7);
        EXPECT_EQ(first.receivedCoins, 3);
        // The numbers in the JSON map straight to the enums: state 3 is Finished and, below, type
        // 1 is FriendlyMatch.
        EXPECT_EQ(first.state, Domain::Enums::GameState::Finished);
        EXPECT_EQ(first.type, Domain::Enums::GameType::FriendlyMatch);
        ASSERT_TRUE((*r->output)[1].opponent);
        EXPECT_EQ((*r->output)[1].opponent->displayName, "Ali");
        EXPECT_EQ((*r->output)[1].opponent->points, 6);
    }
    {
        auto r = Call<std::optional<std::vector<MultipleChoice>>>(
            "POST", "TurnBasedGames/UseTwoWrongChoicesHint", LoopbackReply::Envelope(0, "", "[3,0,1]"),
            [&](auto cb) { return games.UseToWrongChoicesHint(1, 0, cb); });
        ASSERT_TRUE(r && r->output);
        // The server's order is kept: 3, 0, 1 becomes D, A, B and is not sorted.
        EXPECT_EQ(*r->output, (std::vector<MultipleChoice>{MultipleChoice::D, MultipleChoice::A, MultipleChoice::B}));
    }
    {
        // An opponent of 0 makes MatchJson leave out secondUser altogether, as in a match that
        // nobody has joined yet.
        auto r = Call<std::optional<GameServiceOutput>>("GET", "TurnBasedGames/GetGame",
                                                        LoopbackReply::Envelope(0, "", MatchJson(4, 0)),
                                                        [&](auto cb) { return games.GetGame(4, cb); });
        ASSERT_TRUE(r && r->output);
        EXPECT_FALSE(r->output->secondUser);
        // The round lists two categories to choose from but names no selected one, so none may be
        // filled in.
        EXPECT_FALSE(r->output->rounds[0].selectedCategory);
        EXPECT_EQ(server.LastRequest()->query, "gameId=4");
    }
    {
        auto r = Call<std::optional<UseExtraTimeServiceOutput>>(
            "POST", "TurnBasedGames/UseExtraTime", LoopbackReply::Envelope(0, "", R"({"remainingSeconds":25})"),
            [&](auto cb) { return games.UseExtraTime(1, 0, cb); });
        EXPECT_EQ(r->output->remainingSeconds, 25);
        auto d = Call<std::optional<GetCompleteAnswerServiceOutput>>(
            "GET", "TurnBasedGames/GetDescriptiveAnswer",
            LoopbackReply::Envelope(0, "", R"({"descriptiveAnswer":"because","source":"book"})"),
            [&](auto cb) { return games.GetDescriptiveAnswer(555, cb); });
        // Comparing the optional with a plain value is false when it is empty, so this checks
        // presence and content together.
        EXPECT_EQ(d->output, (GetCompleteAnswerServiceOutput{"because", "book"}));
        auto c = Call<std::optional<CorrectAnswerServiceOutput>>(
            "GET", "TurnBasedGames/GetCorrectAnswer", LoopbackReply::Envelope(0, "", R"({"correctAnswer":1})"),
            [&](auto cb) { return games.GetCorrectAnswer(1, 2, cb); });
        EXPECT_EQ(c->output->correctAnswer, MultipleChoice::B);
    }
}

// A caller can tell three outcomes apart: an empty list, no list at all, and a list that came with
// a refusal.
TEST_F(GameServiceTest, EmptyListsStayEmptyAndMissingPayloadsStayAbsent) {
    LoadGameData();
    auto empty = Call<std::optional<std::vector<TableServiceOutput>>>(
        "GET", "TurnBasedGames/GetTurnDurations", LoopbackReply::Envelope(0, "", "[]"),
        [&](auto cb) { return games.GetTurnDurations(cb); });
    ASSERT_TRUE(empty && empty->output);
    // The reply "[]" gives an output that is present and holds zero items.
    EXPECT_TRUE(empty->output->empty());
    ClearPending();
    auto groups = Call<std::optional<std::vector<RecordGameServiceOutput>>>(
        "GET", "TurnBasedGames/GetRecordGameGroups",
        LoopbackReply::Envelope(0, "", R"([{"id":2,"title":"Quick","cost":10,"bgColor":{"r":1}}])"),
        [&](auto cb) { return games.GetRecordGameGroups(cb); });
    ASSERT_TRUE(groups && groups->output);
    // The cost and bgColor members in the reply have no part in the expected value; id and title
    // are enough for equality.
    EXPECT_EQ(*groups->output, (std::vector<RecordGameServiceOutput>{{2, "Quick"}}));
    ClearPending();
    auto none = Call<std::optional<std::vector<TableServiceOutput>>>(
        "GET", "TurnBasedGames/GetTurnDurations", LoopbackReply::Envelope(0, ""),
        [&](auto cb) { return games.GetTurnDurations(cb); });
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isSucceeded);
    // Here the envelope succeeds without a payload, so the output is absent rather than an empty
    // list.
    EXPECT_FALSE(none->output);
    ClearPending();
    auto failed = Call<std::optional<std::vector<TableServiceOutput>>>(
        "GET", "TurnBasedGames/GetTurnDurations",
        LoopbackReply::Envelope(1, "nope", R"([{"turnDuration":24,"title":"day"}])"),
        [&](auto cb) { return games.GetTurnDurations(cb); });
    ASSERT_TRUE(failed && failed->output);  // a payload is mapped whatever the flags
    // Code 1 marks the response as failed while its list is still mapped, so the presence of an
    // output does not prove success; isSucceeded has to be read as well.
    EXPECT_FALSE(failed->isSucceeded);
    EXPECT_EQ((*failed->output)[0].turnDuration, 24);
}
