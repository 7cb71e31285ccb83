// The user lists, statistics and search on the loopback server: paths and
// pages, the search query's order and encoding, and the statistics mapping.

#include "Services/Startup/StartupFixture.h"

#include "Platform/Engine/Application.h"
#include "Services/UsersService.h"
#include "WebApi/UsersApi.h"

#include <boost/url/decode_view.hpp>
#include <gtest/gtest.h>

using namespace Palquin;
using namespace Palquin::Services;
using namespace Palquin::Services::Infrastructure;
using namespace Palquin::Services::Models::Users;
using Palquin::Domain::Enums::PageIndex;
using Palquin::Platform::Engine::Application;
using Palquin::Platform::Engine::NetworkReachability;
using Palquin::Testing::LoopbackReply;

namespace {

template <typename T>
using RowsResponse = ServiceResponse<std::optional<std::vector<T>>>;
using StatsResponse = ServiceResponse<std::optional<UserStatsServiceOutput>>;
using HitsResponse = RowsResponse<UsersSearchServiceOutput>;

class Users : public Palquin::Testing::StartupFixture {
protected:
    WebApi::UsersApi usersApi{apiBuilder, urls, responseHandler};
    UsersService users{usersApi, serviceResponses, reachability};

    std::string SearchQuery(UsersSearchServiceInput input) {
        server.Route("GET", ApiPath("Users/Search"), LoopbackReply::Envelope(0, "", "[]"));
        auto r = Run<HitsResponse>([&](auto cb) { return users.Search(input, cb); });
        EXPECT_TRUE(r && r->isSucceeded);
        return server.LastRequest()->query;
    }
};

constexpr const char* RankRow =
    R"({"avatar":"1001","displayName":"R","donate":3,"confirmedQuestionCount":12,"level":8,"rank":51,"score":700,"userId":5})";

}  // namespace

TEST_F(Users, ListsAskTheirPathAndPageAndKeepTheRows) {
    struct Case {
        const char* path;
        const char* query;
        std::function<std::optional<std::string>()> run;  // the first row, printed
    };
    auto print = [](const auto& r) {
        if (!r || !r->output || r->output->empty()) return std::optional<std::string>();
        const auto& row = r->output->front();
        std::string s = row.avatarPartIds.value_or("") + "|" + row.displayName.value_or("") + "|" +
                        std::to_string(row.level) + "|" + std::to_string(row.rank) + "|" + std::to_string(row.score) +
                        "|" + std::to_string(row.userId) + "|" + std::to_string(row.donate);
        if constexpr (requires { row.confirmedQuestionCount; }) s += "|" + std::to_string(row.confirmedQuestionCount);
        return std::optional(s);
    };
    const Case cases[] = {
        {"Leaderboards/GetNearbyUsersOrderedByLevel", "",
         [&] { return print(Run<RowsResponse<UsersByLevelServiceOutput>>([&](auto cb) { return users.GetNearbyUsersByLevel(cb); })); }},
        {"Leaderboards/GetNearbyUsersOrderedByScore", "",
         [&] { return print(Run<RowsResponse<UsersByScoreServiceOutput>>([&](auto cb) { return users.GetNearbyUsersByScore(cb); })); }},
        {"Leaderboards/GetNearbyUsersOrderedByConfirmedQuestionCount", "",
         [&] { return print(Run<RowsResponse<UserByQuestionServiceOutput>>([&](auto cb) { return users.GetNearbyUsersByQuestion(cb); })); }},
        {"Leaderboards/GetTopUsersOrderedByLevel", "Page=1",
         [&] { return print(Run<RowsResponse<UsersByLevelServiceOutput>>([&](auto cb) { return users.GetTopUsersByLevel(PageIndex::Page1, cb); })); }},
        {"Leaderboards/GetTopUsersOrderedByScore", "Page=2",
         [&] { return print(Run<RowsResponse<UsersByScoreServiceOutput>>([&](auto cb) { return users.GetTopUsersByScore(PageIndex::Page2, cb); })); }},
        {"Leaderboards/GetTopUsersOrderedByConfirmedQuestionCount", "Page=4",
         [&] { return print(Run<RowsResponse<UserByQuestionServiceOutput>>([&](auto cb) { return users.GetTopUsersByQuestion(PageIndex::Page4, cb); })); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        server.Route("GET", ApiPath(c.path), LoopbackReply::Envelope(0, "", std::string("[") + RankRow + "," + RankRow + "]"));
        auto first = c.run();
        EXPECT_EQ(server.LastRequest()->path, ApiPath(c.path));
        EXPECT_EQ(server.LastRequest()->query, c.query);
        std::string expected = "1001|R|8|51|700|5|3";
        if (std::string(c.path).find("Question") != std::string::npos) expected += "|12";
        EXPECT_EQ(first, expected);
    }

    server.Route("GET", ApiPath("Users/GetInvitedUsers"),
                 LoopbackReply::Envelope(0, "", R"([{"avatar":"2","claimed":true,"coinsReward":150,"displayName":"I",)"
                                                R"("level":3,"registerDate":"2026-01-02T03:04:05","userId":9}])"));
    auto invited = Run<RowsResponse<InvitedUserServiceOutput>>([&](auto cb) { return users.GetInvitedUsers(cb); });
    ASSERT_TRUE(invited && invited->output);
    EXPECT_EQ(*invited->output, (std::vector<InvitedUserServiceOutput>{
                                    {"2", true, 150, "I", 3, DateTime::FromParts(2026, 1, 2, 3, 4, 5), 9}}));
}

TEST_F(Users, ListsReportA404AsAFailureTheRankingShowsAsEmpty) {
    server.Route("GET", ApiPath("Leaderboards/GetTopUsersOrderedByScore"), LoopbackReply::Status(404));
    auto missing = Run<RowsResponse<UsersByScoreServiceOutput>>([&](auto cb) { return users.GetTopUsersByScore(PageIndex::Page3, cb); });
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->isSucceeded);
    EXPECT_EQ(missing->httpStatusCode, 404);
    EXPECT_TRUE(IsEmptyResult(*missing));
    EXPECT_FALSE(missing->output);

    server.Route("GET", ApiPath("Leaderboards/GetTopUsersOrderedByScore"),
                 LoopbackReply::Envelope(13, "no", std::string("[") + RankRow + "]", 404));
    auto withModel = Run<RowsResponse<UsersByScoreServiceOutput>>([&](auto cb) { return users.GetTopUsersByScore(PageIndex::Page3, cb); });
    ASSERT_TRUE(withModel && withModel->output);
    EXPECT_EQ(withModel->output->size(), 1u);
    EXPECT_TRUE(IsEmptyResult(*withModel));

    server.Route("GET", ApiPath("Leaderboards/GetNearbyUsersOrderedByLevel"), LoopbackReply::Envelope(0, "", "[]"));
    auto empty = Run<RowsResponse<UsersByLevelServiceOutput>>([&](auto cb) { return users.GetNearbyUsersByLevel(cb); });
    ASSERT_TRUE(empty && empty->output);
    EXPECT_TRUE(empty->output->empty());
    EXPECT_FALSE(IsEmptyResult(*empty));
}

TEST_F(Users, SearchSendsTheDisplayNameFirstThenEachSetBoundInOrder) {
    struct Case {
        const char* name;
        UsersSearchServiceInput input;
        std::string query;
    };
    UsersSearchServiceInput all;
    all.displayName = "Ali Reza";
    all.maxScore = 900;
    all.maxLevel = 20;
    all.minScore = 100;
    all.minLevel = 2;
    all.userId = 1234567890123;
    UsersSearchServiceInput idZero;
    idZero.userId = 0;
    UsersSearchServiceInput someBounds;
    someBounds.maxLevel = 9;
    someBounds.minScore = 0;
    UsersSearchServiceInput emptyName;
    emptyName.displayName = "";
    const Case cases[] = {
        {"nothing set", {}, "displayName="},
        {"empty name", emptyName, "displayName="},
        {"everything set", all,
         "displayName=Ali%20Reza&minLevel=2&minScore=100&maxLevel=20&maxScore=900&userId=1234567890123"},
        {"user id 0 counts as set", idZero, "displayName=&userId=0"},
        {"some bounds", someBounds, "displayName=&minScore=0&maxLevel=9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SearchQuery(c.input), c.query);
    }

    // Characters that would change the query are encoded, and the server reads the name back.
    UsersSearchServiceInput tricky;
    tricky.displayName = "علی&userId=1#?";
    std::string query = SearchQuery(tricky);
    ASSERT_EQ(query.rfind("displayName=", 0), 0u);
    EXPECT_EQ(query.find('&'), std::string::npos);
    EXPECT_EQ(query.find('#'), std::string::npos);
    std::string name = query.substr(std::string("displayName=").size());
    boost::urls::decode_view decoded(name);
    EXPECT_EQ(std::string(decoded.begin(), decoded.end()), "علی&userId=1#?");
}

TEST_F(Users, SearchByUserIdIsTheFilterWithOnlyTheId) {
    server.Route("GET", ApiPath("Users/Search"),
                 LoopbackReply::Envelope(0, "", R"([{"avatar":"3","displayName":"S","id":5,"level":2,"score":40}])"));
    auto r = Run<HitsResponse>([&](auto cb) { return users.Search(std::int64_t{5}, cb); });
    ASSERT_TRUE(r && r->output);
    EXPECT_EQ(server.LastRequest()->query, "displayName=&userId=5");
    EXPECT_EQ(*r->output, (std::vector<UsersSearchServiceOutput>{{"3", "S", 5, 2, 40}}));

    server.ClearRequests();
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    int calls = 0;
    std::optional<HitsResponse> offline;
    runner.Start(users.Search(std::int64_t{5}, [&](const HitsResponse& x) {
        ++calls;
        offline = x;
    }));
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    RunFrames(3);
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(offline);
    EXPECT_TRUE(offline->isInternetNotReachable);
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(Users, StatisticsCopyEveryFieldAndLeaveAbsentPartsNone) {
    const std::string full =
        R"({"avatar":"1001-3002","displayName":"U","draws":2,"id":88,"level":7,"losses":3,"score":640,)"
        R"("details":[{"category":{"id":4,"title":"تاریخ","uniqueName":"history"},"correctAnswers":9,"incorrectAnswers":1},)"
        R"({"correctAnswers":1,"incorrectAnswers":2}],)"
        R"("group":{"title":"Owls","badge":6},"wins":11,"donate":20,"groupGameStarCount":14,)"
        R"("leagueRank":{"dayFirstRank":1,"daySecondRank":2,"dayThirdRank":3,"monthFirstRank":4,"monthSecondRank":5,)"
        R"("monthThirdRank":6,"weekFirstRank":7,"weekSecondRank":8,"weekThirdRank":9}})";
    server.Route("GET", ApiPath("Users/GetStats"), LoopbackReply::Envelope(0, "", full));
    auto r = Run<StatsResponse>([&](auto cb) { return users.GetUserStats(88, cb); });
    EXPECT_EQ(server.LastRequest()->query, "userId=88");
    ASSERT_TRUE(r && r->output);
    const auto& s = *r->output;
    EXPECT_EQ(s.avatarPartIds, "1001-3002");
    EXPECT_EQ(s.displayName, "U");
    EXPECT_EQ(std::vector<int>({s.draws, s.losses, s.wins, s.score, s.level, s.donate, s.groupGameStarCount}),
              std::vector<int>({2, 3, 11, 640, 7, 20, 14}));
    EXPECT_EQ(s.id, 88);
    ASSERT_EQ(s.details.size(), 2u);
    EXPECT_EQ(s.details[0], (StatsModel{Models::GroupGames::CategoryModel{4, "تاریخ", "history"}, 9, 1}));
    EXPECT_EQ(s.details[1], (StatsModel{std::nullopt, 1, 2}));
    EXPECT_EQ(s.group, (GroupStatsModel{"Owls", 6}));
    EXPECT_EQ(s.leagueRank, (LeaderboardRank{1, 2, 3, 4, 5, 6, 7, 8, 9}));

    server.Route("GET", ApiPath("Users/GetStats"), LoopbackReply::Envelope(0, "", R"({"id":89,"details":[]})"));
    auto bare = Run<StatsResponse>([&](auto cb) { return users.GetUserStats(89, cb); });
    ASSERT_TRUE(bare && bare->output);
    EXPECT_FALSE(bare->output->group);
    EXPECT_FALSE(bare->output->leagueRank);
    EXPECT_TRUE(bare->output->details.empty());
    EXPECT_EQ(bare->output->id, 89);
}
