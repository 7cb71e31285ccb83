// The real-time table service on the loopback server: the table list with its
// indexes and score rows, entering and leaving the search, failures and an
// unreachable device.

#include "Services/Games/GamesFixture.h"

#include "Platform/Engine/Application.h"
#include "Services/RealtimeInformativeGameService.h"
#include "WebApi/RealtimeInformativeGameApi.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace Palquin;
using namespace Palquin::Services;
using namespace Palquin::Services::Infrastructure;
using namespace Palquin::Services::Models::RealtimeInformativeGame;
using Palquin::Platform::Engine::Application;
using Palquin::Platform::Engine::NetworkReachability;
using Palquin::Testing::LoopbackReply;

namespace {

using TablesResponse = ServiceResponse<std::optional<IRealtimeInformativeGameService::Tables>>;

// The base fixture is built first and members follow in declaration order, so the API must stay
// above the service that is constructed from it.
class RealtimeTableServiceTest : public Palquin::Testing::GamesFixture {
protected:
    WebApi::RealtimeInformativeGameApi realtimeApi{apiBuilder, urls, json, responseHandler, pending};
    RealtimeInformativeGameService tables{realtimeApi, serviceResponses, reachability};

    // Serves the given reply for one table query and returns the last answer, or nothing if none
    // came. The callback writes to locals of this function, so the function waits for the answer
    // before it returns.
    std::optional<TablesResponse> GetTables(LoopbackReply reply) {
        server.Route("GET", ApiPath("RealtimeMiniGames/GetTables"), std::move(reply));
        int answers = 0;
        std::optional<TablesResponse> out;
        runner.Start(tables.GetTables([&](const TablesResponse& r) {
            ++answers;
            out = r;
        }));
        EXPECT_TRUE(Await([&] { return out.has_value(); }));
        // Three more frames after the first answer give a second one the chance to arrive, so the
        // count below proves more than that one came.
        RunFrames(3);
        EXPECT_EQ(answers, 1);
        ClearPending();
        return out;
    }
};

// The scores argument is a raw JSON fragment that brings its own leading comma, so an empty string
// leaves the key out and the object ends with "requiredCoins":100}. The title is inserted
// unescaped and must not hold quotes.
std::string TableJson(int id, const std::string& title, const std::string& scores) {
    return R"({"id":)" + std::to_string(id) + R"(,"title":")" + title +
           R"(","inGamePlayerCount":3,"playerCount":6,"prizeCoins":500,"requiredCoins":100)" + scores + "}";
}

}  // namespace

TEST_F(RealtimeTableServiceTest, TablesAreIndexedFromOneInTheServersOrderWithTheirScoreRows) {
    // The ids 31, 12, 20, 7 are in no sorted order, so a list sorted by id would fail. The first
    // table spells its row keys once as Rank and Score and once in lower case, and both spellings
    // must be read.
    const std::string list = "[" + TableJson(31, "Gold", R"(,"Scores":[{"Rank":1,"Score":30},{"rank":2,"score":-5}])") +
                             "," + TableJson(12, "Silver", R"(,"Scores":[])") + "," +
                             TableJson(20, "Bronze", R"(,"Scores":null)") + "," + TableJson(7, "Wood", "") + "]";
    auto r = GetTables(LoopbackReply::Envelope(0, "", list));
    ASSERT_TRUE(r && r->isSucceeded && r->output);
    const auto& t = *r->output;
    ASSERT_EQ(t.size(), 4u);
    struct Row {
        std::int32_t id;
        std::int32_t index;
        const char* title;
        std::vector<ScoreClass> scores;
    };
    // The second number is the position in the reply plus one, not the id: Silver has id 12 and
    // stands second, so its index is 2.
    const Row rows[] = {
        {31, 1, "Gold", {{1, 30}, {2, -5}}},
        {12, 2, "Silver", {}},
        {20, 3, "Bronze", {}},  // null score rows: a table with none
        {7, 4, "Wood", {}},     // no score key at all
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].title);
        // 3, 6, 500 and 100 are the fixed counts and coins that TableJson writes into each table,
        // so only id, index, title and scores vary by row.
        EXPECT_EQ(t[i], (GetTablesServiceOutput{rows[i].id, rows[i].index, 3, 6, 500, 100, rows[i].scores,
                                                std::string(rows[i].title)}));
    }
}

TEST_F(RealtimeTableServiceTest, AFailedOrEmptyTableQueryAnswersOnceWithoutAList) {
    struct Case {
        const char* name;
        LoopbackReply reply;
        bool succeeded;
    };
    // A non-zero result code fails the call even though HTTP delivered it, while code 0 without a
    // payload succeeds with no output. Callers therefore have to check the output as well as the
    // success flag.
    const Case cases[] = {
        {"HTTP 500", LoopbackReply::Status(500), false},
        {"dropped connection", LoopbackReply::Close(), false},
        {"server refusal", LoopbackReply::Envelope(1, "later"), false},
        {"no list in the reply", LoopbackReply::Envelope(0, ""), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = GetTables(c.reply);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->isSucceeded, c.succeeded);
        EXPECT_FALSE(r->output);
    }
    // An empty array is not a missing list: here the output is present and holds zero tables.
    auto empty = GetTables(LoopbackReply::Envelope(0, "", "[]"));
    ASSERT_TRUE(empty && empty->output);
    EXPECT_TRUE(empty->output->empty());
}

TEST_F(RealtimeTableServiceTest, TheSearchIsEnteredAtATableAndLeft) {
    server.Route("POST", ApiPath("RealtimeMiniGames/StartSearching"),
                 LoopbackReply::Envelope(0, "", R"({"inSearchPlayerCount":4})"));
    server.Route("POST", ApiPath("RealtimeMiniGames/StopSearching"), LoopbackReply::Envelope(0, ""));
    auto start = Run<ServiceResponse<std::optional<StartSearchingServiceOutput>>>(
        [&](auto cb) { return tables.StartSearching(31, cb); });
    ASSERT_TRUE(start && start->isSucceeded && start->output);
    EXPECT_EQ(start->output->inSearchPlayerCount, 4);
    auto stop = Run<ServiceResponse<>>([&](auto cb) { return tables.StopSearching(cb); });
    ASSERT_TRUE(stop && stop->isSucceeded);
    // The count comes first because the next two lines index the requests in the order they were
    // sent, start before stop.
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(server.Requests()[0].body, R"({"tableId":31})");
    EXPECT_EQ(server.Requests()[1].path, ApiPath("RealtimeMiniGames/StopSearching"));

    // Routing the same endpoint again replaces the earlier reply, so the same call with table 31
    // now meets a 503.
    server.Route("POST", ApiPath("RealtimeMiniGames/StartSearching"), LoopbackReply::Status(503));
    ClearPending();
    auto refused = Run<ServiceResponse<std::optional<StartSearchingServiceOutput>>>(
        [&](auto cb) { return tables.StartSearching(31, cb); });
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->isSucceeded);
    EXPECT_FALSE(refused->output);
}

TEST_F(RealtimeTableServiceTest, AnUnreachableDeviceGetsEachAnswerAtOnceAndNothingIsSent) {
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    // The three calls answer with different response types. Only the common ServiceResponse<> part
    // fits in this list, so the missing output is checked inside the callbacks, before the
    // conversion drops it.
    std::vector<ServiceResponse<>> answers;
    runner.Start(tables.GetTables([&](const TablesResponse& r) {
        answers.push_back(r);
        EXPECT_FALSE(r.output);
    }));
    runner.Start(tables.StartSearching(2, [&](const auto& r) {
        answers.push_back(r);
        EXPECT_FALSE(r.output);
    }));
    runner.Start(tables.StopSearching([&](const ServiceResponse<>& r) { answers.push_back(r); }));
    // No frame has run since the calls were started, so three answers here mean each callback ran
    // inside its own Start.
    ASSERT_EQ(answers.size(), 3u) << "each within its first advance";
    for (const auto& a : answers) {
        EXPECT_TRUE(a.isInternetNotReachable);
        EXPECT_FALSE(a.isSucceeded);
    }
    // The extra frames would let a request that was merely delayed reach the server before the
    // count is read.
    RunFrames(5);
    EXPECT_EQ(server.RequestCount(), 0u);
}
