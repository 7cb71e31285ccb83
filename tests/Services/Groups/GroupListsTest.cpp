// The group lists and search: paths, pages and bodies sent, rows copied in the
// server's order, and an empty list told apart from no list.

#include "Services/Groups/GroupsFixture.h"

#include <gtest/gtest.h>

using namespace Palquin;
using namespace Palquin::Services;
using namespace Palquin::Services::Infrastructure;
using namespace Palquin::Services::Models::Groups;
using Palquin::Domain::Enums::GroupJoiningState;
using Palquin::Domain::Enums::PageIndex;
using Palquin::Testing::LoopbackReply;

namespace {

// Runs the group list calls and the search against the loopback server and checks the request that
// arrived as well as the rows handed to the callback. A test sets the reply for a path, starts the
// call through Call, then reads the server's last request, which has to happen before another
// request replaces it. Rows come back as an optional list, so the tests can tell an empty answer
// from a missing one.
class GroupLists : public Palquin::Testing::GroupsFixture {
protected:
    using ScoreRows = IGroupService::Rows<GroupsByScoreServiceOutput>;
    using GroupRows = IGroupService::Rows<GroupServiceOutput>;

    // Falls back to a default response when none arrived, so the expectations that follow have an
    // object to read.
    template <typename T>
    ServiceResponse<T> Call(auto&& start) {
        return Run<ServiceResponse<T>>(start).value_or(ServiceResponse<T>{});
    }
};

// Ranks 7 and 2 and scores 900 and 950 are deliberately unsorted: sorting by rank, score, title or
// wins on the client would swap the rows and fail the comparison.
constexpr const char* TwoScoreRows =
    R"([{"badge":1,"memberCount":30,"rank":7,"title":"B","totalScore":900,"id":20,"wins":3},)"
    R"({"badge":2,"memberCount":12,"rank":2,"title":"A","totalScore":950,"id":21,"wins":9}])";

}  // namespace

TEST_F(GroupLists, LeaderboardsAskTheirPathAndPageAndKeepTheServersOrder) {
    struct Case {
        const char* path;
        const char* query;
        std::function<Platform::Engine::Routine(ServiceCallback<ScoreRows>)> start;
    };
    // The page goes out as the number in its name, Page3 as "Page=3". The nearby lists take no
    // page and must send an empty query.
    const Case cases[] = {
        {"Leaderboards/GetTopGroupsOrderedByScore", "Page=1",
         [&](auto cb) { return groups.GetTopGroupsByScore(PageIndex::Page1, cb); }},
        {"Leaderboards/GetTopGroupsOrderedByWin", "Page=3",
         [&](auto cb) { return groups.GetTopGroupsByWin(PageIndex::Page3, cb); }},
        {"Leaderboards/GetTopGroupsOrderedByScore", "Page=4",
         [&](auto cb) { return groups.GetTopGroupsByScore(PageIndex::Page4, cb); }},
        {"Leaderboards/GetNearbyGroupsOrderedByScore", "", [&](auto cb) { return groups.GetNearbyGroupsByScore(cb); }},
        {"Leaderboards/GetNearbyGroupsOrderedByWin", "", [&](auto cb) { return groups.GetNearbyGroupsByWin(cb); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + "?" + c.query);
        server.Route("GET", ApiPath(c.path), LoopbackReply::Envelope(0, "", TwoScoreRows));
        auto r = Call<ScoreRows>(c.start);
        EXPECT_EQ(server.LastRequest()->path, ApiPath(c.path));
        EXPECT_EQ(server.LastRequest()->query, c.query);
        ASSERT_TRUE(r.output);
        // The braces follow the declaration order of the row's fields: badge, member count, rank,
        // title, total score, id, wins. Reordering the fields of that type means reordering these
        // values.
        EXPECT_EQ(*r.output, (std::vector<GroupsByScoreServiceOutput>{{1, 30, 7, "B", 900, 20, 3}, {2, 12, 2, "A", 950, 21, 9}}));
    }
}

TEST_F(GroupLists, AnEmptyListIsEmptyAndNoModelIsNone) {
    server.Route("GET", ApiPath("Groups/GetRandomGroups"), LoopbackReply::Envelope(0, "", "[]"));
    auto empty = Call<GroupRows>([&](auto cb) { return groups.GetRandomGroups(cb); });
    ASSERT_TRUE(empty.output);
    EXPECT_TRUE(empty.output->empty());

    // The same successful result code without a model: the output is absent, so callers must test
    // it before looping over it.
    server.Route("GET", ApiPath("Groups/GetRandomGroups"), LoopbackReply::Envelope(0, ""));
    EXPECT_FALSE(Call<GroupRows>([&](auto cb) { return groups.GetRandomGroups(cb); }).output);

    server.Route("GET", ApiPath("Leaderboards/GetNearbyGroupsOrderedByWin"), LoopbackReply::Status(500));
    auto failed = Call<ScoreRows>([&](auto cb) { return groups.GetNearbyGroupsByWin(cb); });
    EXPECT_FALSE(failed.isSucceeded);
    EXPECT_FALSE(failed.output);
}

TEST_F(GroupLists, SearchSendsOnlyTheBoundsThatAreSetAndMapsTheRows) {
    const char* rows = R"([{"badge":3,"id":8,"joiningStatus":1,"memberCount":4,"title":"جغدها","totalScore":70}])";
    server.Route("POST", ApiPath("Groups/Search"), LoopbackReply::Envelope(0, "", rows));
    SearchGroupServiceInput onlyTitle;
    onlyTitle.title = "جغد";
    auto r = Call<GroupRows>([&](auto cb) { return groups.Search(onlyTitle, cb); });
    // canJoin is sent even though nothing set it, as false, while the bounds left unset do not
    // appear in the body at all.
    EXPECT_EQ(server.LastRequest()->body, R"({"canJoin":false,"title":"جغد"})");
    ASSERT_TRUE(r.output);
    EXPECT_EQ(*r.output, (std::vector<GroupServiceOutput>{{3, 8, GroupJoiningState::RequestOnly, 4, "جغدها", 70}}));

    SearchGroupServiceInput all;
    all.canJoin = true;
    all.maxMemberCount = 50;
    // Zero is a bound like any other. It must reach the body as "maxScore":0, so whether to send a
    // field depends on it being set and not on its value.
    all.maxScore = 0;
    all.minMemberCount = 2;
    all.minScore = 10;
    all.province = Domain::Enums::Province{8};
    Call<GroupRows>([&](auto cb) { return groups.Search(all, cb); });
    EXPECT_EQ(server.LastRequest()->body,
              R"({"canJoin":true,"maxMemberCount":50,"maxScore":0,"minMemberCount":2,"minScore":10,"province":8})");
    EXPECT_TRUE(server.LastRequest()->query.empty());
    // Neither search leaves a row behind in the pending store.
    EXPECT_EQ(pendingRows.rows.size(), 0u);
}
