// The current group: its observable fields, and the player's group through
// the group data, a join, a role change, a kick and leaving.

#include "Services/Groups/GroupsFixture.h"

#include <gtest/gtest.h>

using namespace Palquin;
using namespace Palquin::Services;
using namespace Palquin::Services::Infrastructure;
using namespace Palquin::Services::Models::Groups;
using Palquin::Domain::Enums::GroupRole;
using Palquin::Platform::Engine::Subscription;
using Palquin::Testing::LoopbackReply;

namespace {

// Checks the current group at two levels: the setters of the group data object, run case by case
// against a log of change events, and the group service, driven by replies the loopback server is
// told to give. Rows builds member lists with ids from 1 to count, and Recorder turns events into
// text lines that are compared in order. The service tests share the fixture's service and server,
// so a route has to be set before the call it answers, and the long scenario builds on the state
// left by its earlier steps.
MemberList Rows(int count) {
    auto rows = std::make_shared<std::vector<GroupDetailsMemberServiceOutput>>(count);
    for (int i = 0; i < count; ++i) (*rows)[i].id = i + 1;
    return rows;
}

// Every change event of one group, in the order raised, with the stored value seen during the raise.
struct Recorder {
    // Lines look like "badge 0>6". The suffix " early" appears when the getter does not yet return
    // the new value during the raise, so one comparison of strings covers both the order of events
    // and storing before raising. The online and title handlers do not look at the getter.
    std::vector<std::string> log;
    std::vector<Subscription> subs;
    // The handlers capture this, and three of them the group by reference, so a Recorder must stay
    // at its address and the group must live as long as a handler can run.
    explicit Recorder(GroupDataServiceOutput& g) {
        subs.push_back(g.badgeChanged.Subscribe([this, &g](int o, int n) {
            log.push_back("badge " + std::to_string(o) + ">" + std::to_string(n) + (g.badge() == n ? "" : " early"));
        }));
        subs.push_back(g.memberCountChanged.Subscribe([this, &g](int o, int n) {
            log.push_back("count " + std::to_string(o) + ">" + std::to_string(n) + (g.memberCount() == n ? "" : " early"));
        }));
        subs.push_back(g.membersChanged.Subscribe([this, &g](const MemberList&, const MemberList& n) {
            log.push_back(std::string("members") + (g.members() == n ? "" : " early"));
        }));
        subs.push_back(g.onlineMemberCountChanged.Subscribe(
            [this](int o, int n) { log.push_back("online " + std::to_string(o) + ">" + std::to_string(n)); }));
        subs.push_back(g.titleChanged.Subscribe([this](const OptionalText& o, const OptionalText& n) {
            log.push_back("title " + o.value_or("<none>") + ">" + n.value_or("<none>"));
        }));
    }
};

}  // namespace

TEST(CurrentGroupModel, SettersStoreFirstAndRaiseOnlyOnAChange) {
    struct Case {
        const char* name;
        // Runs before anything is subscribed, so its own events stay out of the log; null when a
        // fresh group will do.
        std::function<void(GroupDataServiceOutput&)> before;
        std::function<void(GroupDataServiceOutput&)> act;
        std::vector<std::string> expected;
    };
    // Shared by three cases through one pointer. The case that shortens it comes after the two
    // that count on three rows; run earlier, it would turn the expected "count 3>5" into "count
    // 2>5".
    MemberList held = Rows(3);
    // A new list raises members even when its size and ids are equal, because it is another
    // object. The count comes first, and only when the size differs. No list counts as 0 rows. For
    // the title, none and the empty string are different values.
    const Case cases[] = {
        {"badge to itself", nullptr, [](auto& g) { g.badge(0); }, {}},
        {"badge to another", nullptr, [](auto& g) { g.badge(6); }, {"badge 0>6"}},
        {"online count", nullptr, [](auto& g) { g.onlineMemberCount(2); }, {"online 0>2"}},
        {"members of another size: count first", [&](auto& g) { g.members(held); },
         [](auto& g) { g.members(Rows(5)); }, {"count 3>5", "members"}},
        {"members of the same size", [&](auto& g) { g.members(held); }, [](auto& g) { g.members(Rows(3)); },
         {"members"}},
        {"the list already held, even changed", [&](auto& g) { g.members(held); },
         [&](auto& g) {
             // The list shrinks from 3 rows to 2, yet handing back the same pointer raises
             // nothing: the setter goes by the pointer, not the contents. Code that edits the held
             // list in place gets no event by setting it again.
             held->pop_back();
             g.members(held);
         },
         {}},
        {"no list", [&](auto& g) { g.members(Rows(2)); }, [](auto& g) { g.members(nullptr); },
         {"count 2>0", "members"}},
        {"title from none to empty", nullptr, [](auto& g) { g.title(std::string()); }, {"title <none>>"}},
        {"title from none to none", nullptr, [](auto& g) { g.title(std::nullopt); }, {}},
        {"title to the same text", [](auto& g) { g.title(std::string("a")); },
         [](auto& g) { g.title(std::string("a")); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GroupDataServiceOutput group;
        if (c.before) c.before(group);
        Recorder events(group);
        c.act(group);
        EXPECT_EQ(events.log, c.expected);
    }
    GroupDataServiceOutput group;
    group.members(Rows(2));
    // The lookup goes by id, not by position: the row with id 2 sits at index 1, and an id without
    // a row gives null.
    EXPECT_EQ(group.GetMember(2)->id, 2);
    EXPECT_EQ(group.GetMember(9), nullptr);
}

namespace {
class CurrentGroup : public Palquin::Testing::GroupsFixture {
protected:
    // Runs the call that start creates and hands back its response. If no response came, a
    // default-constructed one is returned, so the caller's expectations still have an object to
    // read.
    template <typename T = void>
    ServiceResponse<T> Call(auto&& start) {
        auto r = Run<ServiceResponse<T>>(start);
        return r.value_or(ServiceResponse<T>{});
    }
};
}  // namespace

TEST_F(CurrentGroup, ThroughJoinRoleChangeKickAndLeave) {
    EXPECT_FALSE(groups.currentGroup());
    EXPECT_FALSE(groups.currentGroupUserRole());
    groups.currentGroupUserRole(GroupRole::Leader);  // no group: nothing to change
    EXPECT_FALSE(groups.attemptedGroupData());

    // Join: the reply's group becomes the current group; four members, whatever the online count says.
    server.Route("POST", ApiPath("Groups/Join"),
                 LoopbackReply::Envelope(0, "", GroupJson(10, {{1, 0}, {Me, 2}, {3, 2}, {4, 1}})));
    auto joined = Call<GroupPtr>([&](auto cb) { return groups.Join(10, cb); });
    ASSERT_TRUE(joined.isSucceeded);
    ASSERT_TRUE(groups.currentGroup());
    EXPECT_EQ(joined.output, groups.currentGroup());
    // A second owner of the same object. It lets later steps see changes made in place, and it
    // allows the check after the failed leave to compare identity instead of contents.
    GroupPtr group = groups.currentGroup();
    EXPECT_EQ(server.LastRequest()->body, R"({"groupId":10})");
    EXPECT_EQ(group->id, 10);
    EXPECT_EQ(group->memberCount(), 4);
    EXPECT_EQ(group->onlineMemberCount(), 2);
    EXPECT_EQ(group->score, 900);
    EXPECT_EQ(group->title(), "Owls");
    EXPECT_EQ(group->GetMember(3)->avatarPartIds, "a3");
    EXPECT_EQ(groups.currentGroupUserRole(), GroupRole::Member);

    // The leader promotes the player to leader: seen on the shared object, no event.
    Recorder events(*group);
    server.Route("POST", ApiPath("Groups/ChangeGroupRole"), LoopbackReply::Envelope(0, ""));
    // CoLeader goes out as role 1. The reply carries no model, so the new role in the player's row
    // comes from the arguments of the call.
    EXPECT_TRUE(Call([&](auto cb) { return groups.ChangeGroupRole(GroupRole::CoLeader, Me, cb); }).isSucceeded);
    EXPECT_EQ(server.LastRequest()->body, R"({"role":1,"userId":77})");
    EXPECT_EQ(groups.currentGroupUserRole(), GroupRole::CoLeader);
    EXPECT_EQ(group->GetMember(1)->role, GroupRole::Leader);

    // Writing the role changes the player's row in place.
    groups.currentGroupUserRole(GroupRole::Leader);
    EXPECT_EQ(group->GetMember(Me)->role, GroupRole::Leader);

    // Handing over the lead: the old leader becomes co-leader.
    EXPECT_TRUE(Call([&](auto cb) { return groups.ChangeGroupRole(GroupRole::Leader, 3, cb); }).isSucceeded);
    EXPECT_EQ(groups.currentGroupUserRole(), GroupRole::CoLeader);
    EXPECT_EQ(group->GetMember(3)->role, GroupRole::Leader);

    // Kicking removes the row in place; the count waits for the hub.
    server.Route("POST", ApiPath("Groups/Kick"), LoopbackReply::Envelope(0, ""));
    EXPECT_TRUE(Call([&](auto cb) { return groups.Kick(4, cb); }).isSucceeded);
    EXPECT_EQ(server.LastRequest()->body, R"({"userId":4})");
    EXPECT_EQ(group->GetMember(4), nullptr);
    // Three rows against a count of 4. Going through the members setter would have set the count
    // to 3 and raised events.
    EXPECT_EQ(group->members()->size(), 3u);
    EXPECT_EQ(group->memberCount(), 4);
    EXPECT_TRUE(events.log.empty());

    // A failed leave keeps the group; a successful one drops it.
    server.Route("POST", ApiPath("Groups/Leave"), LoopbackReply::Envelope(1, "nope"));
    EXPECT_FALSE(Call([&](auto cb) { return groups.Leave(cb); }).isSucceeded);
    EXPECT_EQ(groups.currentGroup(), group);
    server.Route("POST", ApiPath("Groups/Leave"), LoopbackReply::Envelope(0, ""));
    EXPECT_TRUE(Call([&](auto cb) { return groups.Leave(cb); }).isSucceeded);
    EXPECT_EQ(server.LastRequest()->body, " ");
    EXPECT_FALSE(groups.currentGroup());
    EXPECT_FALSE(groups.currentGroupUserRole());
}

TEST_F(CurrentGroup, GroupDataRepliesSetTheGroupAndTheAttemptFlag) {
    struct Case {
        const char* name;
        LoopbackReply reply;
        bool group;
        bool attempted;
    };
    // The flag is set by success and by not found (code 2); a closed connection and code 1 leave
    // it clear. The model in the failed reply is not installed, and the group held before is
    // dropped all the same.
    const Case cases[] = {
        {"network error", LoopbackReply::Close(), false, false},
        {"not found", LoopbackReply::Envelope(2, "no group"), false, true},
        {"failed with a model", LoopbackReply::Envelope(1, "err", GroupJson(10, {{Me, 0}})), false, false},
        {"success", LoopbackReply::Envelope(0, "", GroupJson(10, {{Me, 0}})), true, true},
    };
    // The joined group has id 9 and the data reply id 10, so the id check below tells a replaced
    // group from one that was merely kept.
    server.Route("POST", ApiPath("Groups/Join"), LoopbackReply::Envelope(0, "", GroupJson(9, {{Me, 2}})));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A group held (joined) while the flag is clear, so a drop and the flag both show.
        groups.SetCurrentGroupToNull(true);
        Call<GroupPtr>([&](auto cb) { return groups.Join(9, cb); });
        ASSERT_TRUE(groups.currentGroup());
        ASSERT_FALSE(groups.attemptedGroupData());
        server.Route("GET", ApiPath("Groups/GetGroupData"), c.reply);
        auto r = Call<GroupPtr>([&](auto cb) { return groups.GetData(cb); });
        EXPECT_EQ(groups.currentGroup() != nullptr, c.group);
        EXPECT_EQ(groups.attemptedGroupData(), c.attempted);
        if (c.group) {
            EXPECT_EQ(r.output, groups.currentGroup());
            EXPECT_EQ(groups.currentGroup()->id, 10);
        }
    }
    // The flag survives a drop without reset and goes with a reset.
    groups.SetCurrentGroupToNull(false);
    EXPECT_TRUE(groups.attemptedGroupData());
    groups.SetCurrentGroupToNull(true);
    EXPECT_FALSE(groups.attemptedGroupData());
}
