// The group operations on the loopback server: what each sends, the local
// effect of each reply, and that the effect and its change events come before
// the callback.

#include "Services/Groups/GroupsFixture.h"

#include "Platform/Engine/Application.h"

#include <gtest/gtest.h>

using namespace Palquin;
using namespace Palquin::Services;
using namespace Palquin::Services::Infrastructure;
using namespace Palquin::Services::Models::Groups;
using Palquin::Domain::Enums::GroupDonationType;
using Palquin::Domain::Enums::GroupJoiningState;
using Palquin::Domain::Enums::GroupRole;
using Palquin::Platform::Engine::Application;
using Palquin::Platform::Engine::NetworkReachability;
using Palquin::Platform::Engine::Subscription;
using Palquin::Testing::LoopbackReply;

namespace {

// Drives the group operations through the loopback server and checks the request body, the local
// change that follows the reply, and the moment of that change. The change handlers and the
// callback wrapper in Call all append to one list, order, so a single comparison proves that an
// effect came before the callback or did not happen. A test subscribes first, sets the route, then
// makes the call. Whatever happened during set-up is in the list too unless it is cleared or the
// subscription comes later.
class GroupOperations : public Palquin::Testing::GroupsFixture {
protected:
    std::vector<std::string> order;  // change events and callbacks, as they happen

    // Logs "callback" at the moment the response arrives, then waits for it to be stored. The wait
    // is checked with EXPECT because ASSERT cannot be used in a function that returns a value; on
    // a timeout a default response is returned.
    template <typename T = void>
    ServiceResponse<T> Call(auto&& start) {
        std::optional<ServiceResponse<T>> out;
        runner.Start(start([&](const ServiceResponse<T>& r) {
            order.push_back("callback");
            out = r;
        }));
        EXPECT_TRUE(Await([&] { return out.has_value(); }));
        return out.value_or(ServiceResponse<T>{});
    }

    // Coins are logged with the old and the new value, so the amount charged can be read from the
    // line. The caller keeps the returned subscriptions for the length of the test.
    std::vector<Subscription> WatchAccount() {
        std::vector<Subscription> subs;
        subs.push_back(Account().coinsChanged.Subscribe(
            [this](int o, int n) { order.push_back("coins " + std::to_string(o) + ">" + std::to_string(n)); }));
        subs.push_back(Account().experienceChanged.Subscribe(
            [this](int, int n) { order.push_back("experience " + std::to_string(n)); }));
        subs.push_back(Account().levelChanged.Subscribe([this](int, int n) { order.push_back("level " + std::to_string(n)); }));
        subs.push_back(Account().lastRequestDonationDateChanged.Subscribe(
            [this](auto, auto) { order.push_back("donation date"); }));
        return subs;
    }

    // Watches one group object, not whichever group is current: after the current group has been
    // replaced, this has to be called again with the new one.
    std::vector<Subscription> WatchGroup(GroupDataServiceOutput& g) {
        std::vector<Subscription> subs;
        subs.push_back(g.badgeChanged.Subscribe([this](int o, int n) {
            order.push_back("badge " + std::to_string(o) + ">" + std::to_string(n));
        }));
        subs.push_back(g.memberCountChanged.Subscribe([this](int o, int n) {
            order.push_back("count " + std::to_string(o) + ">" + std::to_string(n));
        }));
        subs.push_back(g.membersChanged.Subscribe([this](auto, auto) { order.push_back("members"); }));
        subs.push_back(g.titleChanged.Subscribe(
            [this](const OptionalText&, const OptionalText& n) { order.push_back("title " + n.value_or("")); }));
        return subs;
    }

    // Needs a current group, since it goes through the pointer without a check. The ids come in
    // the order in which the group stores its events.
    std::vector<std::int64_t> EventIds() {
        std::vector<std::int64_t> ids;
        for (const auto& e : groups.currentGroup()->events) ids.push_back(e.id);
        return ids;
    }

    // Event 1 is a chat message, the target for deleting and reporting; event 3 is a request to
    // join, the target for an answer; event 2 has to survive all of them. The message text is JSON
    // inside JSON inside this string, hence the three levels of escaping.
    static constexpr const char* ThreeEvents =
        R"([{"id":1,"eventType":4,"event":"{\"message\":\"{\\\"type\\\":0}\"}"},{"id":2,"eventType":2,"event":"{}"},{"id":3,"eventType":0,"event":"{}"}])";
};

}  // namespace

TEST_F(GroupOperations, CreateChargesAndInstallsAGroupOfThePlayerAloneBeforeTheCallback) {
    auto subs = WatchAccount();
    server.Route("POST", ApiPath("Groups/Create"),
                 LoopbackReply::Envelope(0, "", R"({"id":55,"uniqueId":"G-55","title":"Lions","description":"d"})"));
    CreateGroupServiceInput input;
    input.badge = 7;
    input.joiningState = GroupJoiningState::RequestOnly;
    auto r = Call<std::optional<CreateGroupServiceOutput>>([&](auto cb) { return groups.Create(input, cb); });
    // The body shows the defaults of the input: a minimum level of 1 and a minimum score of 0 are
    // sent although the test set neither.
    EXPECT_EQ(server.LastRequest()->body, R"({"badge":7,"joiningStatus":1,"minLevelToJoin":1,"minScoreToJoin":0})");
    ASSERT_TRUE(r.isSucceeded && r.output);
    EXPECT_EQ(r.output->id, 55);
    EXPECT_EQ(r.output->uniqueId, "G-55");
    EXPECT_EQ(r.output->description, "d");
    // Creating costs 300 coins, and the charge is made before the callback runs.
    EXPECT_EQ(order, (std::vector<std::string>{"coins 1000>700", "callback"}));
    const GroupPtr& group = groups.currentGroup();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->id, 55);
    // The reply holds no badge, so it is taken from the input, while the id and title come from
    // the reply.
    EXPECT_EQ(group->badge(), 7);
    EXPECT_EQ(group->title(), "Lions");
    EXPECT_EQ(group->memberCount(), 1);
    EXPECT_EQ(group->onlineMemberCount(), 1);
    // The player is the one member, so the group's score equals the player's own 420.
    EXPECT_EQ(group->score, 420);
    EXPECT_TRUE(group->events.empty());
    // The reply has no member rows either: this one is built from the account, and its role makes
    // the player the Leader.
    const auto* me = group->GetMember(Me);
    ASSERT_TRUE(me);
    EXPECT_EQ(me->displayName, "Sara");
    EXPECT_EQ(me->avatarPartIds, "1003-2005");
    EXPECT_EQ(me->level, 5);
    EXPECT_EQ(me->score, 420);
    EXPECT_EQ(groups.currentGroupUserRole(), GroupRole::Leader);
    EXPECT_EQ(pendingRows.rows.size(), 0u);  // stored before sending, dropped when answered
}

// A failure code decides over the model. The replies carry everything a success would, and still
// no group is installed and no coins, experience or level change.
TEST_F(GroupOperations, AFailedCreateOrDonateCarryingAModelChargesNothing) {
    auto subs = WatchAccount();
    server.Route("POST", ApiPath("Groups/Create"),
                 LoopbackReply::Envelope(14, "full", R"({"id":55,"uniqueId":"G-55","title":"Lions"})"));
    auto created = Call<std::optional<CreateGroupServiceOutput>>(
        [&](auto cb) { return groups.Create(CreateGroupServiceInput{}, cb); });
    EXPECT_FALSE(created.isSucceeded);
    ASSERT_TRUE(created.output);  // the model is still handed on
    EXPECT_FALSE(groups.currentGroup());

    server.Route("POST", ApiPath("Groups/Donate"),
                 LoopbackReply::Envelope(1, "err", R"({"donateAmount":5,"experience":99,"level":9})"));
    auto donated = Call<std::optional<DonateServiceOutput>>(
        [&](auto cb) { return groups.Donate(3, GroupDonationType::Coins, cb); });
    EXPECT_FALSE(donated.isSucceeded);
    EXPECT_EQ(Account().coins(), 1000);
    EXPECT_EQ(Account().level(), 5);
    // Two callbacks and nothing between them: no account event was raised, not even one that was
    // undone afterwards.
    EXPECT_EQ(order, (std::vector<std::string>{"callback", "callback"}));
}

TEST_F(GroupOperations, DonatingCoinsCostsTheSettingsAmountAndTakesTheServersExperienceAndLevel) {
    auto subs = WatchAccount();
    server.Route("POST", ApiPath("Groups/Donate"),
                 LoopbackReply::Envelope(0, "", R"({"donateAmount":500,"experience":45,"level":6})"));
    auto r = Call<std::optional<DonateServiceOutput>>([&](auto cb) { return groups.Donate(31, GroupDonationType::Coins, cb); });
    // The donation type is not part of the request; the body names the event alone.
    EXPECT_EQ(server.LastRequest()->body, R"({"groupEventId":31})");
    ASSERT_TRUE(r.output);
    EXPECT_EQ(r.output->donateAmount, 500);
    // The charge is 40 coins, from 1000 to 960, although the reply says 500: donateAmount is
    // passed on to the caller but is not what the player pays. Experience and level, in contrast,
    // are the reply's values, not sums added to the old ones.
    EXPECT_EQ(order, (std::vector<std::string>{"coins 1000>960", "experience 45", "level 6", "callback"}));
}

TEST_F(GroupOperations, RequestingADonationStampsTheServerTimeOnSuccessOnly) {
    auto subs = WatchAccount();
    server.Route("POST", ApiPath("Groups/RequestDonation"), LoopbackReply::Envelope(1, "too soon", R"({"groupEventId":8})"));
    auto failed = Call<std::optional<RequestDonationServiceOutput>>(
        [&](auto cb) { return groups.RequestDonation(GroupDonationType::Coins, cb); });
    // The model of a failed request is not handed on here, unlike with Create and Donate, so
    // callers cannot count on one rule for failed replies.
    EXPECT_FALSE(failed.output);
    EXPECT_FALSE(Account().lastRequestDonationDate());

    server.Route("POST", ApiPath("Groups/RequestDonation"), LoopbackReply::Envelope(0, "", R"({"groupEventId":8})"));
    auto r = Call<std::optional<RequestDonationServiceOutput>>(
        [&](auto cb) { return groups.RequestDonation(GroupDonationType::Coins, cb); });
    EXPECT_EQ(server.LastRequest()->body, R"({"donationType":0})");
    ASSERT_TRUE(r.output);
    EXPECT_EQ(r.output->id, 8);
    // An exact comparison with the server clock, without tolerance for time passing between the
    // reply and this line.
    EXPECT_EQ(Account().lastRequestDonationDate(), ServerTime::now());
    // The first callback belongs to the failed request and has no date event before it; the second
    // follows its date event.
    EXPECT_EQ(order, (std::vector<std::string>{"callback", "donation date", "callback"}));
}

TEST_F(GroupOperations, DetailsOfTheOwnGroupRefreshItWithCopiedRowsBeforeTheCallback) {
    // Starts with two rows, and the player as a plain member, so that the reply changes the count,
    // the badge, the title and the player's role at once.
    HaveGroup(10, {{1, 0}, {Me, 2}});
    GroupPtr group = groups.currentGroup();
    auto subs = WatchGroup(*group);
    const std::string details = R"({"badge":9,"description":"x","draws":4,"id":10,"joiningStatus":2,"losses":1,)"
                                R"("members":[{"id":1,"role":0},{"id":77,"role":1},{"id":5,"role":2,"avatar":"q"}],)"
                                R"("minLevelToJoin":3,"province":8,"title":"Hawks","totalScore":1234,"uniqueId":"u","wins":6})";
    server.Route("GET", ApiPath("Groups/GetDetails"), LoopbackReply::Envelope(0, "", details));
    auto r = Call<std::optional<GroupDetailsServiceOutput>>([&](auto cb) { return groups.GetDetails(10, cb); });
    EXPECT_EQ(server.LastRequest()->query, "groupId=10");
    ASSERT_TRUE(r.output);
    // The reply has no count field; 3 is the number of rows.
    EXPECT_EQ(r.output->memberCount(), 3);
    EXPECT_EQ(r.output->joiningState, GroupJoiningState::Close);
    EXPECT_EQ(r.output->minLevelToJoin, 3);
    // A key missing from the reply stays unset rather than turning into 0, which would read as a
    // real limit.
    EXPECT_FALSE(r.output->minScoreToJoin);
    EXPECT_EQ(r.output->members[2].avatarPartIds, "q");
    // The count precedes the members, as the members setter raises it first. The title comes last,
    // and a handler for an earlier event can still see the old title.
    EXPECT_EQ(order, (std::vector<std::string>{"badge 4>9", "count 2>3", "members", "title Hawks", "callback"}));
    // The existing object is refreshed rather than replaced, so screens that hold it or subscribe
    // to it stay connected.
    EXPECT_EQ(group, groups.currentGroup());
    EXPECT_EQ(group->score, 1234);
    EXPECT_EQ(groups.currentGroupUserRole(), GroupRole::CoLeader);
    // Copies: changing the details leaves the group alone.
    r.output->members[2].role = GroupRole::Leader;
    EXPECT_EQ(group->GetMember(5)->role, GroupRole::Member);

    // The same details again: a new list every time, nothing else changed.
    order.clear();
    Call<std::optional<GroupDetailsServiceOutput>>([&](auto cb) { return groups.GetDetails(10, cb); });
    // The rows are copied into a new list for each reply, and the setter compares lists by
    // pointer, so members is raised even for equal contents. Badge, count and title are compared
    // by value and stay silent.
    EXPECT_EQ(order, (std::vector<std::string>{"members", "callback"}));
}

TEST_F(GroupOperations, DetailsDropTheOwnGroupWhenThePlayerIsGoneOrItIsNotFound) {
    struct Case {
        const char* name;
        std::int64_t asked;
        LoopbackReply reply;
        // Whether the current group is still the same object afterwards.
        bool kept;
    };
    // The group is dropped on two grounds: a successful reply for its own id in which the player
    // has no row, a missing list included, or code 2 for that id. Code 1 and a closed connection
    // say nothing about membership, so the group stays; so does any answer about group 11.
    const Case cases[] = {
        {"another group", 11, LoopbackReply::Envelope(0, "", R"({"id":11,"members":[{"id":1}]})"), true},
        {"another group not found", 11, LoopbackReply::Envelope(2, "gone"), true},
        {"own group without the player", 10, LoopbackReply::Envelope(0, "", R"({"id":10,"members":[{"id":1}]})"), false},
        {"own group without members", 10, LoopbackReply::Envelope(0, "", R"({"id":10})"), false},
        {"own group not found", 10, LoopbackReply::Envelope(2, "gone"), false},
        {"own group, other error", 10, LoopbackReply::Envelope(1, "err"), true},
        {"own group, network error", 10, LoopbackReply::Close(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set up again for each case, since an earlier case may have dropped the group.
        HaveGroup(10, {{1, 0}, {Me, 2}});
        GroupPtr before = groups.currentGroup();
        server.Route("GET", ApiPath("Groups/GetDetails"), c.reply);
        auto r = Call<std::optional<GroupDetailsServiceOutput>>([&](auto cb) { return groups.GetDetails(c.asked, cb); });
        EXPECT_EQ(groups.currentGroup() == before, c.kept);
        if (c.kept) {
            // Still the two original rows: the one-row reply for group 11 must not be written into
            // group 10.
            EXPECT_EQ(before->members()->size(), 2u);
        }
        if (r.output) {
            // The count of the details follows their rows, 0 when the reply has no list.
            EXPECT_EQ(r.output->members.size(), r.output->memberCount());
        }
    }
}

TEST_F(GroupOperations, EventsAndRowsLeaveTheGroupOnTheResultCodesEachOperationNames) {
    struct Case {
        const char* name;
        const char* path;
        int code;
        std::function<Platform::Engine::Routine(ServiceCallback<>)> start;
        // Empty means that the body is not compared, which spares cases that repeat an earlier
        // request.
        std::string body;
        std::vector<std::int64_t> events;
        std::size_t members;
    };
    // Code 2 means the event is already gone, so an answer, a delete or a report removes it
    // locally as well. Success removes it for an answer and a delete, but a report keeps the
    // message. Code 12 means the member is not in the group: a kick and a role change then both
    // remove that member's row. Code 1 changes nothing.
    const Case cases[] = {
        {"joining accepted", "Groups/SetJoiningResult", 0,
         [&](auto cb) { return groups.SetJoiningResult(true, 3, cb); }, R"({"accepted":true,"groupEventId":3})", {1, 2}, 3},
        {"joining answer not found", "Groups/SetJoiningResult", 2,
         [&](auto cb) { return groups.SetJoiningResult(false, 3, cb); }, R"({"accepted":false,"groupEventId":3})", {1, 2}, 3},
        {"joining answer refused", "Groups/SetJoiningResult", 1,
         [&](auto cb) { return groups.SetJoiningResult(false, 3, cb); }, "", {1, 2, 3}, 3},
        {"delete", "Groups/DeleteMessage", 0, [&](auto cb) { return groups.DeleteMessage(1, cb); },
         R"({"groupEventId":1})", {2, 3}, 3},
        {"delete not found", "Groups/DeleteMessage", 2, [&](auto cb) { return groups.DeleteMessage(1, cb); }, "", {2, 3}, 3},
        {"delete of an unknown id", "Groups/DeleteMessage", 0, [&](auto cb) { return groups.DeleteMessage(9, cb); }, "",
         {1, 2, 3}, 3},
        {"report keeps the message", "Groups/ReportChat", 0, [&](auto cb) { return groups.ReportMessage(1, cb); },
         R"({"groupEventId":1})", {1, 2, 3}, 3},
        {"report not found removes it", "Groups/ReportChat", 2, [&](auto cb) { return groups.ReportMessage(1, cb); }, "",
         {2, 3}, 3},
        {"kick not in group removes the row", "Groups/Kick", 12, [&](auto cb) { return groups.Kick(5, cb); }, "", {1, 2, 3}, 2},
        {"kick refused", "Groups/Kick", 1, [&](auto cb) { return groups.Kick(5, cb); }, "", {1, 2, 3}, 3},
        {"role change of a member not in group", "Groups/ChangeGroupRole", 12,
         [&](auto cb) { return groups.ChangeGroupRole(GroupRole::CoLeader, 5, cb); }, "", {1, 2, 3}, 2},
        {"role change refused", "Groups/ChangeGroupRole", 1,
         [&](auto cb) { return groups.ChangeGroupRole(GroupRole::Leader, 5, cb); }, "", {1, 2, 3}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HaveGroup(10, {{1, 0}, {Me, 1}, {5, 2}}, ThreeEvents);
        GroupPtr group = groups.currentGroup();
        auto subs = WatchGroup(*group);
        // Drops the entries of the previous case and of the set-up, so the final comparison sees
        // this call alone.
        order.clear();
        server.Route("POST", ApiPath(c.path), LoopbackReply::Envelope(c.code, ""));
        Call(c.start);
        if (!c.body.empty()) {
            EXPECT_EQ(server.LastRequest()->body, c.body);
        }
        EXPECT_EQ(EventIds(), c.events);
        EXPECT_EQ(group->members()->size(), c.members);
        // The count stays at 3 even where a row went and the list holds 2: rows are removed in
        // place and the count is not derived again.
        EXPECT_EQ(group->memberCount(), 3);
        // Member 5 starts as Member. A refused change must leave that role, and where the row has
        // been removed the fallback makes the check pass.
        EXPECT_EQ(group->GetMember(5) ? group->GetMember(5)->role : GroupRole::Member, GroupRole::Member);
        // No change event in any of the cases, the ones that remove an event or a row included. A
        // view that shows these lists has to refresh from the callback.
        EXPECT_EQ(order, std::vector<std::string>{"callback"});
    }
}

TEST_F(GroupOperations, EditSetsTheBadgeOnSuccessAndMessagesTravelInTheEnvelope) {
    HaveGroup(10, {{Me, 0}}, ThreeEvents);
    GroupPtr group = groups.currentGroup();
    auto subs = WatchGroup(*group);
    EditGroupServiceInput edit;
    edit.badge = 12;
    edit.minScoreToJoin = 50;
    server.Route("POST", ApiPath("Groups/Edit"), LoopbackReply::Envelope(1, "err"));
    Call([&](auto cb) { return groups.Edit(edit, cb); });
    // A refused edit leaves the badge at the 4 the group came with.
    EXPECT_EQ(group->badge(), 4);
    server.Route("POST", ApiPath("Groups/Edit"), LoopbackReply::Envelope(0, ""));
    Call([&](auto cb) { return groups.Edit(edit, cb); });
    EXPECT_EQ(server.LastRequest()->body, R"({"badge":12,"joiningStatus":0,"minLevelToJoin":1,"minScoreToJoin":50})");
    // The first callback is the refused edit, with no event before it. The accepted one raises the
    // badge change from 4 to 12 and then calls back. The reply has no model, so the new badge
    // comes from the input.
    EXPECT_EQ(order, (std::vector<std::string>{"callback", "badge 4>12", "callback"}));

    server.Route("POST", ApiPath("Groups/SendMessage"), LoopbackReply::Envelope(0, "", R"({"groupEventId":44})"));
    Models::Messaging::MessageModel message{Models::Messaging::MessageType::Text, std::string(R"({"text":"salam"})")};
    auto sent = Call<std::optional<SendMessageServiceOutput>>([&](auto cb) { return groups.SendMessage(message, cb); });
    ASSERT_TRUE(sent.output);
    EXPECT_EQ(sent.output->id, 44);
    // The message object is turned into a JSON string and sent as one field, with its own value
    // escaped once more inside it.
    EXPECT_EQ(server.LastRequest()->body, R"({"message":"{\"type\":0,\"value\":\"{\\\"text\\\":\\\"salam\\\"}\"}"})");
    EXPECT_EQ(EventIds(), (std::vector<std::int64_t>{1, 2, 3}));  // the hub brings the message back

    server.Route("POST", ApiPath("Groups/RequestJoining"), LoopbackReply::Envelope(0, ""));
    EXPECT_TRUE(Call([&](auto cb) { return groups.RequestJoining(12, std::string("let me in"), cb); }).isSucceeded);
    EXPECT_EQ(server.LastRequest()->body, R"({"groupId":12,"message":"let me in"})");
}

TEST_F(GroupOperations, WithoutANetworkEveryOperationAnswersAtOnceAndSendsNothing) {
    HaveGroup(10, {{1, 0}, {Me, 1}}, ThreeEvents);
    GroupPtr group = groups.currentGroup();
    // Counted after the set-up, whose own requests would otherwise look like sent operations.
    const std::size_t sent = server.RequestCount();
    // A static setting that outlives this test. It is put back before the first ASSERT, because a
    // fatal failure returns at once and would leave later tests without a network.
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    std::vector<ServiceResponse<>> answers;
    // Takes the response of any operation and stores it as a ServiceResponse without output, so
    // different result types fit into one list of flags.
    auto keep = [&](const auto& r) { answers.push_back(r); };
    std::vector<Platform::Engine::Routine> calls;
    calls.push_back(groups.ChangeGroupRole(GroupRole::Leader, 1, keep));
    calls.push_back(groups.Create({}, keep));
    calls.push_back(groups.DeleteMessage(1, keep));
    calls.push_back(groups.Donate(1, GroupDonationType::Coins, keep));
    calls.push_back(groups.Edit({}, keep));
    calls.push_back(groups.GetData(keep));
    calls.push_back(groups.GetDetails(10, keep));
    calls.push_back(groups.GetNearbyGroupsByScore(keep));
    calls.push_back(groups.GetNearbyGroupsByWin(keep));
    calls.push_back(groups.GetRandomGroups(keep));
    calls.push_back(groups.GetTopGroupsByScore(Domain::Enums::PageIndex::Page1, keep));
    calls.push_back(groups.GetTopGroupsByWin(Domain::Enums::PageIndex::Page1, keep));
    calls.push_back(groups.Join(10, keep));
    calls.push_back(groups.Kick(1, keep));
    calls.push_back(groups.Leave(keep));
    calls.push_back(groups.ReportMessage(1, keep));
    calls.push_back(groups.RequestDonation(GroupDonationType::Coins, keep));
    calls.push_back(groups.RequestJoining(10, std::nullopt, keep));
    calls.push_back(groups.Search({}, keep));
    calls.push_back(groups.SendMessage({}, keep));
    calls.push_back(groups.SetJoiningResult(true, 1, keep));
    // The calls are started while the network is still reported as unreachable; restoring it
    // before this loop would let them send.
    for (auto& call : calls) runner.Start(std::move(call));
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    // One answer for each of the 21 calls above, counted before any frame is run, so none of them
    // may wait a frame before answering. A new operation added to the list raises this number.
    ASSERT_EQ(answers.size(), 21u);  // all during their first step
    for (const auto& a : answers) {
        EXPECT_TRUE(a.isInternetNotReachable);
        // Being unreachable also counts as a network error, so callers that test just the general
        // flag still handle it.
        EXPECT_TRUE(a.isNetworkError);
        EXPECT_FALSE(a.isSucceeded);
    }
    // Gives a request that was merely delayed the chance to show up before the count is compared.
    RunFrames(5);
    EXPECT_EQ(server.RequestCount(), sent);
    EXPECT_EQ(groups.currentGroup(), group);
    // The list contains a delete, a report and a join answer aimed at event 1, and a Create and a
    // Donate that would cost coins; events and coins must both be as before.
    EXPECT_EQ(EventIds(), (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(Account().coins(), 1000);
}
