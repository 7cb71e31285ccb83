// The league queries on the loopback server: each query's path and page, the
// record-game category, rows in the server's order, and failures as flags.

#include "Services/Startup/StartupFixture.h"

#include "Platform/Engine/Application.h"
#include "Services/LeagueService.h"
#include "WebApi/LeagueApi.h"

#include <gtest/gtest.h>

using namespace Palquin;
using namespace Palquin::Services;
using namespace Palquin::Services::Infrastructure;
using namespace Palquin::Services::Models::Leagues;
using Palquin::Domain::Enums::PageIndex;
using Palquin::Platform::Engine::Application;
using Palquin::Platform::Engine::NetworkReachability;
using Palquin::Testing::LoopbackReply;

namespace {

using UsersResponse = ServiceResponse<std::optional<LeagueServiceOutput>>;
using GroupsResponse = ServiceResponse<std::optional<GroupLeagueServiceOutput>>;
using Row = LeagueServiceOutput::UserServiceOutput;

// Adds the league API and service to the parts the startup fixture provides. The service is built
// on leagueApi, so that member has to be declared first.
class Leagues : public Palquin::Testing::StartupFixture {
protected:
    WebApi::LeagueApi leagueApi{apiBuilder, urls, responseHandler, json};
    LeagueService leagues{leagueApi, serviceResponses, reachability};
};

// Two ranked rows and the user's own row. That last row leaves out avatar, level and score, to
// show what the mapping puts in their place. The adjacent literals join into one JSON text.
constexpr const char* UsersPage =
    R"({"endDate":"2026-05-08T00:00:00","topUsers":[)"
    R"({"avatar":"1001-2002","displayName":"B","leagueScore":80,"level":9,"rank":1,"score":5000,"userId":12},)"
    R"({"avatar":"1003","displayName":"A","leagueScore":70,"level":4,"rank":2,"score":900,"userId":11}],)"
    R"("user":{"displayName":"me","leagueScore":5,"rank":40,"userId":77}})";
// Each group has a "win" value that the expected models below have no place for, so the mapping
// has to drop it without failing.
constexpr const char* GroupsPage =
    R"({"group":{"badge":3,"id":7,"title":"mine","score":10,"win":99,"rank":30},)"
    R"("topGroups":[{"badge":1,"id":2,"title":"top","score":500,"win":40,"rank":1}]})";

}  // namespace

// Runs 13 queries with 4 pages each against a route that exists for the path under test, and
// checks both the request sent and the mapped answer.
TEST_F(Leagues, EveryQueryAsksItsPathWithThePageAndTheCategory) {
    struct Case {
        const char* path;
        bool groups;
        std::optional<std::int32_t> category;  // record-game queries only
        // Needed beside category, because a record-game query may have no category and still sends
        // the parameter. An empty category alone can't tell the two kinds apart.
        bool recordGame;
    };
    // The three record-game rows use 7, no category and 0, because 0 must be sent as a real value
    // and not be taken for an absent one.
    const Case cases[] = {
        {"GetDailyTopUsers", false, {}, false},
        {"GetWeeklyTopUsers", false, {}, false},
        {"GetMonthlyTopUsers", false, {}, false},
        {"GetRecordGameDailyTopUsers", false, 7, true},
        {"GetRecordGameWeeklyTopUsers", false, std::nullopt, true},
        {"GetRecordGameMonthlyTopUsers", false, 0, true},
        {"GetSeasonalTopGroups", true, {}, false},
        {"GetMonthlyTopGroups", true, {}, false},
        {"GetWeeklyTopGroups", true, {}, false},
        {"GetRealtimeMiniGameDailyTopUsers", false, {}, false},
        {"GetRealtimeMiniGameWeeklyTopUsers", false, {}, false},
        {"GetRealtimeMiniGameMonthlyTopUsers", false, {}, false},
        {"GetRealtimeMiniGameSeasonalTopUsers", false, {}, false},
    };
    using Users = ILeagueService::Users;
    using Groups = ILeagueService::Groups;
    // Keyed by the same text as the path in the case table. A case without an entry makes at()
    // throw, so a new case needs a new entry here or in one of the next two maps.
    const std::map<std::string, std::function<Platform::Engine::Routine(PageIndex, Users)>> userQueries = {
        {"GetDailyTopUsers", [&](PageIndex p, Users cb) { return leagues.GetDailyTopUsers(p, cb); }},
        {"GetWeeklyTopUsers", [&](PageIndex p, Users cb) { return leagues.GetWeeklyTopUsers(p, cb); }},
        {"GetMonthlyTopUsers", [&](PageIndex p, Users cb) { return leagues.GetMonthlyTopUsers(p, cb); }},
        {"GetRealtimeMiniGameDailyTopUsers",
         [&](PageIndex p, Users cb) { return leagues.GetRealtimeMiniGameDailyTopUsers(p, cb); }},
        {"GetRealtimeMiniGameWeeklyTopUsers",
         [&](PageIndex p, Users cb) { return leagues.GetRealtimeMiniGameWeeklyTopUsers(p, cb); }},
        {"GetRealtimeMiniGameMonthlyTopUsers",
         [&](PageIndex p, Users cb) { return leagues.GetRealtimeMiniGameMonthlyTopUsers(p, cb); }},
        {"GetRealtimeMiniGameSeasonalTopUsers",
         [&](PageIndex p, Users cb) { return leagues.GetRealtimeMiniGameSeasonalTopUsers(p, cb); }},
    };
    // Kept apart from the other user queries because these take the category as an extra first
    // argument.
    const std::map<std::string,
                   std::function<Platform::Engine::Routine(std::optional<std::int32_t>, PageIndex, Users)>>
        recordQueries = {
            {"GetRecordGameDailyTopUsers",
             [&](auto id, PageIndex p, Users cb) { return leagues.GetRecordGameDailyTopUsers(id, p, cb); }},
            {"GetRecordGameWeeklyTopUsers",
             [&](auto id, PageIndex p, Users cb) { return leagues.GetRecordGameWeeklyTopUsers(id, p, cb); }},
            {"GetRecordGameMonthlyTopUsers",
             [&](auto id, PageIndex p, Users cb) { return leagues.GetRecordGameMonthlyTopUsers(id, p, cb); }},
        };
    // Kept apart because the callback receives a group response, which is a different type.
    const std::map<std::string, std::function<Platform::Engine::Routine(PageIndex, Groups)>> groupQueries = {
        {"GetSeasonalTopGroups", [&](PageIndex p, Groups cb) { return leagues.GetSeasonalTopGroups(p, cb); }},
        {"GetMonthlyTopGroups", [&](PageIndex p, Groups cb) { return leagues.GetMonthlyTopGroups(p, cb); }},
        {"GetWeeklyTopGroups", [&](PageIndex p, Groups cb) { return leagues.GetWeeklyTopGroups(p, cb); }},
    };
    for (const auto& c : cases) {
        const std::string path = ApiPath(std::string("Leagues/") + c.path);
        // The route is set once per query and answers all four pages with the same body, so just
        // the request differs from page to page.
        server.Route("GET", path, LoopbackReply::Envelope(0, "", c.groups ? GroupsPage : UsersPage));
        for (int page = 1; page <= 4; ++page) {
            SCOPED_TRACE(std::string(c.path) + " page " + std::to_string(page));
            // The number behind the enum value is what goes into the query, so page 3 is sent as
            // "Page=3".
            const auto pageIndex = static_cast<PageIndex>(page);
            std::string query = "Page=" + std::to_string(page);
            // The parameter name is sent even without a value. On page 2, category 7 gives
            // "Page=2&CategoryId=7", and no category gives "Page=2&CategoryId=".
            if (c.recordGame) query += "&CategoryId=" + (c.category ? std::to_string(*c.category) : std::string());
            if (c.groups) {
                auto r = Run<GroupsResponse>([&](auto cb) { return groupQueries.at(c.path)(pageIndex, cb); });
                ASSERT_TRUE(r && r->isSucceeded && r->output);
                ASSERT_EQ(r->output->topGroups.size(), 1u);
                // The values are badge, id, title, score and rank, in that order.
                EXPECT_EQ(r->output->topGroups[0], (GroupLeagueServiceOutput::GroupModel{1, 2, "top", 500, 1}));
                EXPECT_EQ(r->output->group, (GroupLeagueServiceOutput::GroupModel{3, 7, "mine", 10, 30}));
            } else {
                // Both branches give the same response type, so the checks below serve the two
                // kinds of user query.
                auto r = c.recordGame
                             ? Run<UsersResponse>([&](auto cb) { return recordQueries.at(c.path)(c.category, pageIndex, cb); })
                             : Run<UsersResponse>([&](auto cb) { return userQueries.at(c.path)(pageIndex, cb); });
                ASSERT_TRUE(r && r->isSucceeded && r->output);
                // The fields stand in another order than in the JSON: avatar, name, level, league
                // score, score, rank and user id. For the first row, level 9 therefore comes
                // before league score 80.
                EXPECT_EQ(r->output->topUsers,
                          (std::vector<Row>{{"1001-2002", "B", 9, 80, 5000, 1, 12}, {"1003", "A", 4, 70, 900, 2, 11}}));
                // An absent avatar stays absent, while the absent level and score become 0.
                EXPECT_EQ(r->output->user, (Row{std::nullopt, "me", 0, 5, 0, 40, 77}));
                EXPECT_EQ(r->output->endDate, DateTime::FromParts(2026, 5, 8, 0, 0, 0));
            }
            EXPECT_EQ(server.LastRequest()->method, "GET");
            EXPECT_EQ(server.LastRequest()->path, path);
            // Compares the whole query text, so the order of the parameters counts and a
            // CategoryId on any other query would fail.
            EXPECT_EQ(server.LastRequest()->query, query);
        }
    }
}

// Success, output and status are independent of each other, and each case sets them in another
// combination, so a caller can't work out one from the others.
TEST_F(Leagues, EmptyMissingAndFailedRepliesKeepTheirShape) {
    struct Case {
        const char* name;
        LoopbackReply reply;
        bool succeeded;
        bool output;
        // This count and the user flag below are read just for cases that expect an output; in the
        // others they are placeholders.
        std::size_t rows;
        bool user;
        std::int64_t status;
    };
    // Two pairs tell the most. "no model" succeeds without an output, while "404 with a model"
    // fails and still maps its two rows. An empty body is a failure even with status 200.
    const Case cases[] = {
        {"empty list", LoopbackReply::Envelope(0, "", R"({"endDate":"2026-05-08T00:00:00","topUsers":[]})"), true, true,
         0, false, 200},
        {"no list at all", LoopbackReply::Envelope(0, "", R"({"user":{"userId":77}})"), true, true, 0, true, 200},
        {"no model", LoopbackReply::Envelope(0, ""), true, false, 0, false, 200},
        {"empty body", LoopbackReply::Text(""), false, false, 0, false, 200},
        {"404 with a model", LoopbackReply::Envelope(2, "none", UsersPage, 404), false, true, 2, true, 404},
        {"404 bare", LoopbackReply::Status(404), false, false, 0, false, 404},
    };
    // Each pass replaces this reply before it sends anything. No case expects status 500, so a
    // route that was not replaced would show at once.
    server.Route("GET", ApiPath("Leagues/GetDailyTopUsers"), LoopbackReply::Status(500));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.Route("GET", ApiPath("Leagues/GetDailyTopUsers"), c.reply);
        int calls = 0;
        // Run supplies cb; the wrapper counts the call first and then passes the response on, so
        // the count includes any repeated answer.
        auto r = Run<UsersResponse>([&](auto cb) {
            return leagues.GetDailyTopUsers(PageIndex::Page1, [&, cb](const UsersResponse& x) {
                ++calls;
                cb(x);
            });
        });
        ASSERT_TRUE(r);
        // Run returns after the first answer, so a few more frames are needed for a second one to
        // show in the count.
        RunFrames(3);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(r->isSucceeded, c.succeeded);
        EXPECT_EQ(r->httpStatusCode, c.status);
        // Status 404 alone decides this, with or without a model. A successful reply with an empty
        // list does not count as an empty result.
        EXPECT_EQ(IsEmptyResult(*r), c.status == 404);
        // Asserted, not just expected, because the lines below read the output and may do so only
        // if it is there.
        ASSERT_EQ(r->output.has_value(), c.output);
        if (c.output) {
            EXPECT_EQ(r->output->topUsers.size(), c.rows);
            EXPECT_EQ(r->output->user.has_value(), c.user);
        }
    }
}

TEST_F(Leagues, WithoutANetworkTheCallbackRunsInTheFirstStepAndNothingIsSent) {
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    std::optional<GroupsResponse> got;
    // Started directly and not awaited, so got can be filled only by a callback that runs inside
    // Start.
    runner.Start(leagues.GetWeeklyTopGroups(PageIndex::Page2, [&](const GroupsResponse& r) { got = r; }));
    // Put back before the first assertion, because a failing ASSERT_TRUE leaves the test and would
    // skip it. It also shows that the answer was settled while the device was still offline.
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->isInternetNotReachable && got->isNetworkError);
    EXPECT_FALSE(got->isHandled);
    // No HTTP exchange took place, so the status is 0 and there is no output to map.
    EXPECT_EQ(got->httpStatusCode, 0);
    EXPECT_FALSE(got->output);
    // The network is reachable again here, so a request that was merely put off would have the
    // chance to go out before the count is checked.
    RunFrames(3);
    EXPECT_EQ(server.RequestCount(), 0u);
}
