// The group area of the local world: the player's group with its members and chat.
// A message the player sends is pushed as "MessageReceived" to the group, and a bot
// member answers it a little later, pushed the same way. Bodies and replies are the
// server's own wire structs, below; the event record is shared (GroupWire.h).
#include "support/LocalServer/WorldArea.h"

#include "Core/Json/JsonModel.h"

#include <boost/describe.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

namespace Palquin::Testing::LocalServer {

namespace Wire {
namespace {  // this area's own shapes, internal to this file so no other area's can meet them

using Domain::Enums::GroupJoiningState;
using Domain::Enums::GroupRole;
using Domain::Enums::Province;

// ---- bodies of "Groups/..."

struct ChangeGroupRoleApiInput {
    GroupRole role = GroupRole::Member;
    std::int64_t userId = 0;
};
BOOST_DESCRIBE_STRUCT(ChangeGroupRoleApiInput, (), (role, userId))

// The body of Create and of Edit alike.
struct CreateGroupApiInput {
    // There is no title or description among these fields: Create makes the title itself, and Edit
    // leaves both as they are.
    std::int32_t badge = 0;
    GroupJoiningState joiningStatus = GroupJoiningState::Open;
    std::int32_t minLevelToJoin = 1;
    std::int32_t minScoreToJoin = 0;
};
BOOST_DESCRIBE_STRUCT(CreateGroupApiInput, (), (badge, joiningStatus, minLevelToJoin, minScoreToJoin))

// The body of DeleteMessage, Donate and ReportChat: the event they are about.
struct GroupEventInput {
    std::int64_t groupEventId = 0;
};
BOOST_DESCRIBE_STRUCT(GroupEventInput, (), (groupEventId))

struct JoinGroupApiInput {
    std::int64_t groupId = 0;
};
BOOST_DESCRIBE_STRUCT(JoinGroupApiInput, (), (groupId))

struct KickApiInput {
    std::int64_t userId = 0;
};
BOOST_DESCRIBE_STRUCT(KickApiInput, (), (userId))

struct RequestJoiningGroupApiInput {
    std::int64_t groupId = 0;
    // When the player wrote nothing, the event still carries the "message" key, with a JSON null.
    std::optional<std::string> message;
};
BOOST_DESCRIBE_STRUCT(RequestJoiningGroupApiInput, (), (groupId, message))

// Only the filters the player set come; "canJoin" always does.
struct SearchGroupApiInput {
    bool canJoin = false;
    // The limits are inclusive, and each one works alone: a minimum without a maximum is a valid
    // filter.
    std::optional<std::int32_t> maxMemberCount;
    std::optional<std::int32_t> maxScore;
    std::optional<std::int32_t> minMemberCount;
    std::optional<std::int32_t> minScore;
    std::optional<Province> province;
    std::optional<std::string> title;
};
BOOST_DESCRIBE_STRUCT(SearchGroupApiInput, (),
                      (canJoin, maxMemberCount, maxScore, minMemberCount, minScore, province, title))

struct SendMessageApiInput {
    std::optional<std::string> message;  // the chat envelope, passed on as it came
};
BOOST_DESCRIBE_STRUCT(SendMessageApiInput, (), (message))

struct SetJoinGroupResultApiInput {
    bool accepted = false;
    // The id of the RequestJoining event in the group's history, not of the player who asked.
    std::int64_t groupEventId = 0;
};
BOOST_DESCRIBE_STRUCT(SetJoinGroupResultApiInput, (), (accepted, groupEventId))

// ---- replies

struct CreateGroupApiOutput {
    std::int64_t id = 0;
    // The letter G followed by the numeric id, the same form GetDetails gives.
    std::string uniqueId;
    std::string title;
    std::string description;
};
BOOST_DESCRIBE_STRUCT(CreateGroupApiOutput, (), (id, uniqueId, title, description))

struct DonateApiOutput {
    // The number of donations the request holds after this one, not an amount of coins: the first
    // donor gets 1 and the second gets 2.
    std::int32_t donateAmount = 0;
    // The donor's own experience and level, as they stand on the player.
    std::int32_t experience = 0;
    std::int32_t level = 0;
};
BOOST_DESCRIBE_STRUCT(DonateApiOutput, (), (donateAmount, experience, level))

// A group in the random list and the search.
struct GroupApiOutput {
    std::int32_t badge = 0;
    std::int64_t id = 0;
    GroupJoiningState joiningStatus = GroupJoiningState::Open;
    std::int32_t memberCount = 0;
    std::string title;
    // The sum of the members' scores, worked out for each reply and not stored on the group.
    std::int32_t totalScore = 0;
};
BOOST_DESCRIBE_STRUCT(GroupApiOutput, (), (badge, id, joiningStatus, memberCount, title, totalScore))

struct GroupDetailsMemberApiOutput {
    std::string avatar;
    std::string displayName;
    std::int32_t donate = 0;
    std::int64_t id = 0;
    std::int32_t level = 0;
    // The place in the member list counted from 1, not a ranking by score.
    std::int32_t rank = 0;
    GroupRole role = GroupRole::Member;
    std::int32_t score = 0;
};
BOOST_DESCRIBE_STRUCT(GroupDetailsMemberApiOutput, (), (avatar, displayName, donate, id, level, rank, role, score))

// The player's own group, with its history: GetGroupData and Join.
struct GroupDataApiOutput {
    std::int32_t badge = 0;
    std::vector<GroupEventApiOutput> events;
    std::int64_t id = 0;
    std::vector<GroupDetailsMemberApiOutput> members;
    // Equals the number of members listed, since this world treats all of them as online.
    std::int32_t onlineMemberCount = 0;
    std::int32_t score = 0;
    std::string title;
};
BOOST_DESCRIBE_STRUCT(GroupDataApiOutput, (), (badge, events, id, members, onlineMemberCount, score, title))

// Any group's profile.
struct GroupDetailsApiOutput {
    std::int32_t badge = 0;
    std::string description;
    std::int32_t draws = 0;
    std::int64_t id = 0;
    GroupJoiningState joiningStatus = GroupJoiningState::Open;
    std::int32_t losses = 0;
    std::vector<GroupDetailsMemberApiOutput> members;
    // Create and Edit set these two limits; Seed does not copy any from its table.
    std::optional<std::int32_t> minLevelToJoin;
    std::optional<std::int32_t> minScoreToJoin;
    std::optional<Province> province;
    std::string title;
    std::int32_t totalScore = 0;
    std::string uniqueId;
    std::int32_t wins = 0;
};
BOOST_DESCRIBE_STRUCT(GroupDetailsApiOutput, (),
                      (badge, description, draws, id, joiningStatus, losses, members, minLevelToJoin, minScoreToJoin,
                       province, title, totalScore, uniqueId, wins))

// The reply of SendMessage and RequestDonation: the event the call became.
struct GroupEventReply {
    std::int64_t groupEventId = 0;
};
BOOST_DESCRIBE_STRUCT(GroupEventReply, (), (groupEventId))

}  // namespace
}  // namespace Wire

namespace {

using Domain::Enums::GroupEventType;
using Domain::Enums::GroupRole;

// A chat message as the group events service reads it: the text and its sender.
std::string MessagePayload(const PlayerState& sender, GroupRole role, const std::string& text) {
    // The sender sits under "user" because DeleteMessage reads "user" and then "id" back from this
    // text to learn who wrote the line. Changing these keys means changing that reader too.
    boost::json::object user{{"id", sender.id},
                             {"displayName", sender.displayName},
                             {"avatarPartIds", sender.avatar},
                             {"level", sender.level},
                             {"groupRole", static_cast<int>(role)}};
    return boost::json::serialize(boost::json::object{{"message", text}, {"user", user}});
}

// A text line in the chat envelope the app sends and reads: the type and the text as JSON in JSON.
std::string TextEnvelope(const std::string& text) {
    // The inner object is serialized first and then stored as a string, so its quotes are escaped
    // once more. For the text hi the result is {"type":0,"value":"{\"text\":\"hi\"}"}.
    return boost::json::serialize(
        boost::json::object{{"type", 0}, {"value", boost::json::serialize(boost::json::object{{"text", text}})}});
}

// Members and history live in world.state.groups and are changed in place. A player belongs to one
// group at a time, which is why joining, asking to join and founding all refuse a player who has
// one. Work that happens later is scheduled with ids and looks everything up again, because
// pointers into these vectors do not survive insertions and erasures.
class GroupArea final : public Area<GroupArea> {
public:
    explicit GroupArea(WorldCore& world) : Area(world) {
        static constexpr Route kRoutes[] = {
            {"GET", "Groups/GetGroupData", Access::SignedIn, &GroupArea::GetGroupData},
            {"GET", "Groups/GetDetails", Access::SignedIn, &GroupArea::GetDetails},
            {"POST", "Groups/SendMessage", Access::SignedIn, &GroupArea::SendMessage},
            {"GET", "Groups/GetRandomGroups", Access::SignedIn, &GroupArea::GetRandomGroups},
            {"POST", "Groups/Search", Access::SignedIn, &GroupArea::Search},
            {"POST", "Groups/Join", Access::SignedIn, &GroupArea::Join},
            {"POST", "Groups/RequestJoining", Access::SignedIn, &GroupArea::RequestJoining},
            {"POST", "Groups/Leave", Access::SignedIn, &GroupArea::Leave},
            {"POST", "Groups/ChangeGroupRole", Access::SignedIn, &GroupArea::ChangeGroupRole},
            {"POST", "Groups/Kick", Access::SignedIn, &GroupArea::Kick},
            {"POST", "Groups/Create", Access::SignedIn, &GroupArea::Create},
            {"POST", "Groups/Edit", Access::SignedIn, &GroupArea::Edit},
            {"POST", "Groups/RequestDonation", Access::SignedIn, &GroupArea::RequestDonation},
            {"POST", "Groups/Donate", Access::SignedIn, &GroupArea::Donate},
            {"POST", "Groups/DeleteMessage", Access::SignedIn, &GroupArea::DeleteMessage},
            {"POST", "Groups/ReportChat", Access::SignedIn, &GroupArea::ReportChat},
            {"POST", "Groups/SetJoiningResult", Access::SignedIn, &GroupArea::SetJoiningResult},
        };
        Serve(kRoutes);
        // The scripted life needs a positive period and at least one group in the tables, and it
        // runs for the first group there. Only the id is taken now; the group itself is looked up
        // when a step runs, so it need not be seeded yet.
        if (world.options.groupScriptPeriod.count() > 0 && !world.tables.groups.empty())
            ScheduleScript(world.tables.groups.front().id, 0);
    }

    // The players must exist before this runs, since a chat line is posted only if its sender is
    // found.
    void Seed(DateTime started) override {
        auto& state = world.state;
        for (const auto& row : world.tables.groups) {
            GroupState g;
            g.id = row.id;
            g.title = row.title;
            g.badge = row.badge;
            g.description = row.description;
            g.joiningState = row.joiningState;
            g.province = row.province;
            for (const auto& m : row.members) g.members.push_back({m.userId, static_cast<GroupRole>(m.role), 0});
            // The group goes into the world before its chat is posted, and the reference is taken
            // from the stored element because g has been moved from. It holds until the next group
            // is appended, which is after its last use.
            state.groups.push_back(std::move(g));
            auto& group = state.groups.back();
            // Line number i is stamped i minutes after the start, so three lines get +0, +1 and +2
            // minutes. A line with an unknown sender is skipped but its minute still passes. The
            // null After stores the line without a push.
            for (std::size_t i = 0; i < row.chat.size(); ++i) {
                const auto* sender = world.FindPlayer(row.chat[i].userId);
                if (sender)
                    PostMessage(group, *sender, TextEnvelope(row.chat[i].message), started + std::chrono::minutes(i),
                                nullptr);
            }
        }
    }

private:
    std::vector<Wire::GroupDetailsMemberApiOutput> Members(const GroupState& g) {
        std::vector<Wire::GroupDetailsMemberApiOutput> out;
        for (const auto& m : g.members) {
            const auto* p = world.FindPlayer(m.userId);
            // Entries without a player are dropped, so this list can be shorter than g.members.
            if (!p) continue;
            // The rank is taken from the size before the row is added, so the first row gets 1 and
            // a dropped entry leaves no gap in the numbers.
            out.push_back({p->avatar, p->displayName, m.donate, p->id, p->level,
                           static_cast<std::int32_t>(out.size() + 1), m.role, p->score});
        }
        return out;
    }

    // Without a group the player's group data is "not found", which the app takes as no group.
    LoopbackReply GetGroupData(Call& call) {
        // Join also ends here, after it has added the member and the event, so its reply already
        // shows both.
        auto* g = world.GroupOf(call.player->id);
        if (!g) return Refused(ApiResultCode::NotFound, "عضو گروهی نیستی");
        Wire::GroupDataApiOutput out;
        out.id = g->id;
        out.title = g->title;
        out.badge = g->badge;
        out.events = g->events;
        out.members = Members(*g);
        out.onlineMemberCount = static_cast<std::int32_t>(out.members.size());
        // The score starts at 0 and adds up the rows just built, so it agrees with the members in
        // the same reply.
        for (const auto& m : out.members) out.score += m.score;
        return Ok(out);
    }

    LoopbackReply GetDetails(Call& call) {
        auto id = call.QueryInt("groupId");
        // A missing or unreadable id and an unknown group all end in the same "not found". The
        // caller need not be a member.
        auto* g = id ? world.FindGroup(*id) : nullptr;
        if (!g) return Refused(ApiResultCode::NotFound, "چنین گروهی وجود نداره");
        Wire::GroupDetailsApiOutput out;
        out.id = g->id;
        out.title = g->title;
        out.badge = g->badge;
        out.description = g->description;
        out.members = Members(*g);
        for (const auto& m : out.members) out.totalScore += m.score;
        out.uniqueId = "G" + std::to_string(g->id);
        out.joiningStatus = static_cast<Domain::Enums::GroupJoiningState>(g->joiningState);
        // The province is left out of the reply when the group has none.
        if (g->province) out.province = static_cast<Domain::Enums::Province>(*g->province);
        out.minLevelToJoin = g->minLevelToJoin;
        out.minScoreToJoin = g->minScoreToJoin;
        return Ok(out);
    }

    // The most members a group takes. Every path that adds a member to an existing group compares
    // g.members.size() with it before inserting, so a group of 49 takes one more and a group of 50
    // takes none.
    static constexpr std::size_t kCapacity = 50;

    Wire::GroupApiOutput Row(const GroupState& g) {
        Wire::GroupApiOutput out;
        out.id = g.id;
        out.title = g.title;
        out.badge = g.badge;
        out.joiningStatus = static_cast<Domain::Enums::GroupJoiningState>(g.joiningState);
        // This counts the stored entries, while the score below comes from Members and so leaves
        // out entries without a player.
        out.memberCount = static_cast<std::int32_t>(g.members.size());
        for (const auto& m : Members(g)) out.totalScore += m.score;
        return out;
    }

    // Every group but the caller's own, in the order they were made.
    LoopbackReply GetRandomGroups(Call& call) {
        std::vector<Wire::GroupApiOutput> out;
        const auto* own = world.GroupOf(call.player->id);
        // Groups are told apart by address, so the loop must go by reference. A player without a
        // group has a null pointer here and sees the whole list.
        for (const auto& g : world.state.groups)
            if (&g != own) out.push_back(Row(g));
        return Ok(out);
    }

    // Groups whose title holds the given text (all groups without one) and that pass every
    // filter sent, the caller's own included. "canJoin" keeps the open groups with room.
    LoopbackReply Search(Call& call) {
        auto body = call.Body<Wire::SearchGroupApiInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        std::string title = body->title.value_or("");
        // Only spaces are trimmed. For a title of nothing but spaces the first erase removes
        // everything, and in the second one npos + 1 wraps round to 0, which is valid on an empty
        // string. Such a title then counts as no title filter.
        title.erase(0, title.find_first_not_of(' '));
        title.erase(title.find_last_not_of(' ') + 1);
        std::vector<Wire::GroupApiOutput> out;
        for (const auto& g : world.state.groups) {
            // A plain comparison of bytes, so unlike the user search it minds upper and lower
            // case.
            if (!title.empty() && g.title.find(title) == std::string::npos) continue;
            // State 0 is an open group; groups that take members by request are left out along
            // with the full ones.
            if (body->canJoin && (g.joiningState != 0 || g.members.size() >= kCapacity)) continue;
            const auto row = Row(g);
            // A limit that was not sent excludes nothing. With a minimum of 3 and a maximum of 5,
            // a value of 3 or 5 passes and 2 or 6 does not.
            const auto outside = [](std::int32_t value, std::optional<std::int32_t> low, std::optional<std::int32_t> high) {
                return (low && value < *low) || (high && value > *high);
            };
            if (outside(row.memberCount, body->minMemberCount, body->maxMemberCount)) continue;
            if (outside(row.totalScore, body->minScore, body->maxScore)) continue;
            // An empty optional differs from every value, so a group without a province drops out
            // as soon as this filter is used.
            if (body->province && g.province != static_cast<std::int32_t>(*body->province)) continue;
            out.push_back(row);
        }
        return Ok(out);
    }

    // An event about one member ("userId", "userDisplayName" and more), appended and pushed to the group.
    void PostEvent(GroupState& group, GroupEventType type, boost::json::object payload, After& after) {
        // Events of every kind reach the app under the same push name and are told apart by
        // eventType. The event is stored first and then the same record is pushed, so the live
        // chat and a later GetGroupData show the same thing.
        Wire::GroupEventApiOutput event;
        // One counter serves all groups, so an event id is not repeated from one group to another.
        event.id = world.state.nextEventId++;
        event.createdDate = world.Now();
        event.eventType = type;
        // The payload travels as JSON text inside the event; code that needs a value from it later
        // has to parse it again.
        event.event = boost::json::serialize(payload);
        group.events.push_back(event);
        world.Push(after, HubName::Group, "MessageReceived", {Core::Json::ToValue(event)}, Audience::Group(group.id));
    }
    boost::json::object About(const PlayerState& p) {
        // SetJoiningResult reads "userId" back from a stored request, so this key is part of the
        // stored form as well as of the push.
        return {{"userId", p.id}, {"userDisplayName", p.displayName}};
    }
    // The pointer leads into g.members and is dead after any insertion or erasure there. It is
    // null when the user is not a member.
    GroupMemberState* MemberOf(GroupState& g, std::int64_t userId) {
        for (auto& m : g.members)
            if (m.userId == userId) return &m;
        return nullptr;
    }
    // After a member came or went: the group hears its new size. Everyone the world
    // counts is online (as its group data says), so the online count follows it.
    void MembersChanged(const GroupState& g, After& after) {
        // The count is read from the group as it is now, so this must be called after the member
        // list has changed.
        const auto count = static_cast<std::int32_t>(g.members.size());
        world.Push(after, HubName::Group, "MemberCountChanged", {count}, Audience::Group(g.id));
        world.Push(after, HubName::Group, "OnlineMemberCountChanged", {count}, Audience::Group(g.id));
    }

    LoopbackReply Join(Call& call) {
        auto body = call.Body<Wire::JoinGroupApiInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        // All refusals come before the first change, so a refused call leaves the group and the
        // player as they were.
        auto* g = world.FindGroup(body->groupId);
        if (!g) return Refused(ApiResultCode::NotFound, "چنین گروهی وجود نداره");
        if (world.GroupOf(call.player->id)) return Refused(ApiResultCode::YouAreInAnotherGroup, "عضو گروه دیگری هستی");
        if (g->joiningState != 0) return Refused(ApiResultCode::InvalidGroupJoiningStatus, "گروه با درخواست عضو می‌پذیرد");
        if (g->members.size() >= kCapacity) return Refused(ApiResultCode::Full, "ظرفیت گروه پر است");
        // The member must be added before GetGroupData is called at the end, because that call
        // finds the group through the membership.
        g->members.push_back({call.player->id, GroupRole::Member, 0});
        PostEvent(*g, GroupEventType::Join, About(*call.player), call.after);
        MembersChanged(*g, call.after);
        call.changed = true;
        return GetGroupData(call);
    }

    // A request waits for the group's leader: a bot leader accepts it a little later, and
    // the player hears of it on the game hub.
    LoopbackReply RequestJoining(Call& call) {
        auto body = call.Body<Wire::RequestJoiningGroupApiInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        auto* g = world.FindGroup(body->groupId);
        if (!g) return Refused(ApiResultCode::NotFound, "چنین گروهی وجود نداره");
        if (world.GroupOf(call.player->id)) return Refused(ApiResultCode::YouAreInAnotherGroup, "عضو گروه دیگری هستی");
        // State 1 is the one that takes requests. An open group is refused here as well, since
        // Join is the way into it.
        if (g->joiningState != 1) return Refused(ApiResultCode::InvalidGroupJoiningStatus, "گروه درخواست نمی‌پذیرد");
        auto request = About(*call.player);
        // The request is the usual payload about a member plus the player's own words.
        request["message"] = body->message ? boost::json::value(*body->message) : boost::json::value(nullptr);
        PostEvent(*g, GroupEventType::RequestJoining, request, call.after);
        call.changed = true;
        // The ids are copied because the call and its pointers are gone by the time the task runs.
        const std::int64_t groupId = g->id;
        const std::int64_t playerId = call.player->id;
        world.Schedule(world.options.botDelay, [this, groupId, playerId](auto, After& after) {
            auto* group = world.FindGroup(groupId);
            auto* player = world.FindPlayer(playerId);
            // Everything is checked afresh, since the world may have moved on during the delay.
            // Returning false means nothing was changed.
            if (!group || !player || group->members.empty()) return false;
            // The first entry of the member list stands for the leader here; its role is not
            // looked at.
            const auto* leader = world.FindPlayer(group->members.front().userId);
            // A group led by a real player is left alone, so its request waits for
            // SetJoiningResult. The player may also have entered a group meanwhile, or the last
            // place may have been taken.
            if (!leader || !leader->isBot || world.GroupOf(playerId) || group->members.size() >= kCapacity) return false;
            group->members.push_back({playerId, GroupRole::Member, 0});
            auto result = About(*player);
            // Status 0 means accepted, the same number SetJoiningResult uses.
            result["status"] = 0;
            PostEvent(*group, GroupEventType::JoiningResult, result, after);
            MembersChanged(*group, after);
            // This goes to the player on the game hub, apart from the two pushes that tell the
            // group.
            world.Push(after, HubName::Game, "JoinedTheGroup", {}, Audience::Player(playerId));
            return true;
        });
        return Ok();
    }

    LoopbackReply Leave(Call& call) {
        auto* g = world.GroupOf(call.player->id);
        if (!g) return Refused(ApiResultCode::YouAreNotInGroup, "عضو گروهی نیستی");
        auto* me = MemberOf(*g, call.player->id);
        // A leader who is the last member may go; the group then stays in the world without
        // members.
        if (me->role == GroupRole::Leader && g->members.size() > 1)
            return Refused(ApiResultCode::LeaderCantLeave, "مدیر تا وقتی عضوی هست نمیتواند برود");
        // After this the pointer me is dead, so the event is built from call.player instead.
        std::erase_if(g->members, [&](const auto& m) { return m.userId == call.player->id; });
        PostEvent(*g, GroupEventType::Left, About(*call.player), call.after);
        MembersChanged(*g, call.after);
        call.changed = true;
        return Ok();
    }

    LoopbackReply ChangeGroupRole(Call& call) {
        auto body = call.Body<Wire::ChangeGroupRoleApiInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        auto* g = world.GroupOf(call.player->id);
        if (!g) return Refused(ApiResultCode::YouAreNotInGroup, "عضو گروهی نیستی");
        auto* me = MemberOf(*g, call.player->id);
        auto* target = MemberOf(*g, body->userId);
        const auto* who = world.FindPlayer(body->userId);
        if (!target || !who) return Refused(ApiResultCode::UserNotFoundInGroup, "این کاربر عضو گروه نیست");
        // Only the leader changes roles, and never their own.
        if (me->role != GroupRole::Leader || target == me)
            return Refused(ApiResultCode::PermissionNotAllowed, "دسترسی این کار رو نداری");
        // The old role must be read before the assignment below, because the event reports both.
        const auto old = target->role;
        // Naming another member leader hands the group over: the caller steps down to co-leader in
        // the same call, so there are not two leaders. The posted event speaks only of the other
        // member.
        if (body->role == GroupRole::Leader) me->role = GroupRole::CoLeader;
        target->role = body->role;
        auto change = About(*who);
        change["oldGroupRole"] = static_cast<int>(old);
        change["newGroupRole"] = static_cast<int>(body->role);
        PostEvent(*g, GroupEventType::ChangedRole, change, call.after);
        call.changed = true;
        return Ok();
    }

    // The server names a new group after its founder and takes the founding price.
    LoopbackReply Create(Call& call) {
        auto body = call.Body<Wire::CreateGroupApiInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        if (world.GroupOf(call.player->id)) return Refused(ApiResultCode::YouAreInAnotherGroup, "عضو گروه دیگری هستی");
        // Payment is the last check, so a player refused for any other reason keeps their coins.
        if (!WorldCore::Debit(*call.player, world.tables.settings.creatingGroupCoins))
            return Refused(ApiResultCode::InsufficientCoins, "سکه کافی نداری");
        GroupState g;
        // The new id is one above the highest in use and at least 100. With groups 3 and 7 it is
        // 100; with 3 and 120 it is 121.
        std::int64_t id = 100;
        for (const auto& other : world.state.groups) id = std::max(id, other.id + 1);
        g.id = id;
        g.title = "گروه " + call.player->displayName;
        g.badge = body->badge;
        g.joiningState = static_cast<std::int32_t>(body->joiningStatus);
        g.minLevelToJoin = body->minLevelToJoin;
        g.minScoreToJoin = body->minScoreToJoin;
        // The founder is the first entry of the member list as well as its leader, and
        // RequestJoining looks for the leader in that place.
        g.members.push_back({call.player->id, GroupRole::Leader, 0});
        world.state.groups.push_back(std::move(g));
        call.changed = true;
        // The reply is built from the id and the player because g has been moved from.
        Wire::CreateGroupApiOutput out;
        out.id = id;
        out.title = "گروه " + call.player->displayName;
        out.uniqueId = "G" + std::to_string(id);
        out.description = "";
        return Ok(out);
    }

    LoopbackReply Edit(Call& call) {
        auto body = call.Body<Wire::CreateGroupApiInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        auto* g = world.GroupOf(call.player->id);
        if (!g) return Refused(ApiResultCode::YouAreNotInGroup, "عضو گروهی نیستی");
        // Anyone above a plain member may edit.
        if (MemberOf(*g, call.player->id)->role == GroupRole::Member)
            return Refused(ApiResultCode::PermissionNotAllowed, "دسترسی این کار رو نداری");
        // All four settings are replaced together by what the body holds.
        g->badge = body->badge;
        g->joiningState = static_cast<std::int32_t>(body->joiningStatus);
        g->minLevelToJoin = body->minLevelToJoin;
        g->minScoreToJoin = body->minScoreToJoin;
        // The event adds a line to the group's history, while the "GroupEdited" push below carries
        // the new values themselves.
        PostEvent(*g, GroupEventType::Edited, About(*call.player), call.after);
        // Every member's app takes the group's new title and badge from the push.
        boost::json::object edited{{"badge", g->badge},
                                   {"description", g->description},
                                   {"joiningState", g->joiningState},
                                   {"minLevelToJoin", g->minLevelToJoin.value_or(1)},
                                   {"minScoreToJoin", g->minScoreToJoin.value_or(0)},
                                   {"title", g->title}};
        if (g->province) edited["province"] = *g->province;
        world.Push(call.after, HubName::Group, "GroupEdited", {edited}, Audience::Group(g->id));
        call.changed = true;
        return Ok();
    }

    // ---- coin requests and donations

    static constexpr std::int32_t kDonations = 2;  // donations that fill a request

    // Despite its name, the capacity counts the donations already given: a new request starts at 0
    // and is full at kDonations. The count and the donors are kept nowhere else, so this payload
    // is the request's whole state.
    boost::json::object DonationPayload(const PlayerState& asker, GroupRole role, std::int32_t capacity,
                                        const std::vector<const PlayerState*>& donors) {
        boost::json::array list;
        for (const auto* d : donors)
            list.push_back({{"donate", 1}, {"user", {{"id", d->id}, {"displayName", d->displayName}}}});
        return {{"donationCapacity", capacity},
                {"donationType", 0},
                {"donors", list},
                {"user", {{"id", asker.id}, {"displayName", asker.displayName}, {"groupRole", static_cast<int>(role)}}}};
    }
    // The pointer leads into g.events, so appending or erasing an event makes it invalid.
    Wire::GroupEventApiOutput* FindEvent(GroupState& g, std::int64_t id) {
        for (auto& e : g.events)
            if (e.id == id) return &e;
        return nullptr;
    }
    // Adds a donation to a coin request and pushes the request as it is now; false when it is full.
    bool AddDonation(GroupState& g, Wire::GroupEventApiOutput& request, const PlayerState& donor, After& after) {
        // The request's state is its JSON text, so it is parsed, changed and written back.
        auto payload = boost::json::parse(request.event.value_or("{}")).as_object();
        const auto capacity = static_cast<std::int32_t>(payload["donationCapacity"].to_number<std::int64_t>());
        // The check comes before any change, so a false result leaves the request and the coins
        // alone. Counts 0 and 1 accept a donation and become 1 and 2; a third donation is refused.
        if (capacity >= kDonations) return false;
        payload["donationCapacity"] = capacity + 1;
        payload["donors"].as_array().push_back(
            {{"donate", 1}, {"user", {{"id", donor.id}, {"displayName", donor.displayName}}}});
        // The text is written back before the push, so the group receives the new count and donor.
        request.event = boost::json::serialize(payload);
        world.Push(after, HubName::Group, "Donated", {Core::Json::ToValue(request)}, Audience::Group(g.id));
        // The asker's id comes from the payload, so the coins reach them even if they have left
        // the group since.
        const auto asker = payload["user"].as_object()["id"].to_number<std::int64_t>();
        // This credits the asker only. Charging the donor is left to the caller: Donate takes the
        // coins first, while the bots give without paying.
        if (auto* p = world.FindPlayer(asker)) p->coins += world.tables.settings.donatingCoinAmount;
        return true;
    }

    // The player's coin request: a bot member gives to it a little later.
    LoopbackReply RequestDonation(Call& call) {
        auto* g = world.GroupOf(call.player->id);
        if (!g) return Refused(ApiResultCode::YouAreNotInGroup, "عضو گروهی نیستی");
        Wire::GroupEventApiOutput event;
        event.id = world.state.nextEventId++;
        event.createdDate = world.Now();
        event.eventType = GroupEventType::RequestDonation;
        // A request starts with no donations and an empty list of donors.
        event.event = boost::json::serialize(DonationPayload(*call.player, MemberOf(*g, call.player->id)->role, 0, {}));
        g->events.push_back(event);
        world.Push(call.after, HubName::Group, "MessageReceived", {Core::Json::ToValue(event)}, Audience::Group(g->id));
        call.changed = true;
        // Ids are kept instead of pointers, because the event vector may grow or shrink before the
        // bot acts.
        const std::int64_t groupId = g->id;
        const std::int64_t eventId = event.id;
        const std::int64_t asker = call.player->id;
        world.Schedule(world.options.botDelay, [this, groupId, eventId, asker](auto, After& after) {
            auto* group = world.FindGroup(groupId);
            auto* request = group ? FindEvent(*group, eventId) : nullptr;
            // The request may have been deleted while the bot was waiting.
            if (!request) return false;
            for (const auto& m : group->members) {
                const auto* p = world.FindPlayer(m.userId);
                // The first bot in member order gives, never the asker, and its result is the
                // task's result: a request filled in the meantime gives false.
                if (p && p->isBot && p->id != asker) return AddDonation(*group, *request, *p, after);
            }
            return false;
        });
        Wire::GroupEventReply out;
        out.groupEventId = event.id;
        return Ok(out);
    }

    LoopbackReply Donate(Call& call) {
        auto body = call.Body<Wire::GroupEventInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        auto* g = world.GroupOf(call.player->id);
        auto* request = g ? FindEvent(*g, body->groupEventId) : nullptr;
        // The type must be checked before AddDonation, which expects a donation count in the
        // payload. Other kinds of event do not carry one, and converting the missing value to a
        // number would throw.
        if (!request || request->eventType != GroupEventType::RequestDonation)
            return Refused(ApiResultCode::NotFound, "درخواست پیدا نشد");
        // The donor pays before the request is tried. If it turns out to be full, the same amount
        // is given back below, so a refusal costs nothing.
        if (!WorldCore::Debit(*call.player, world.tables.settings.donatingCoinAmount))
            return Refused(ApiResultCode::InsufficientCoins, "سکه کافی نداری");
        if (!AddDonation(*g, *request, *call.player, call.after)) {
            call.player->coins += world.tables.settings.donatingCoinAmount;
            return Refused(ApiResultCode::Full, "ظرفیت اهدا پر شده");
        }
        call.changed = true;
        Wire::DonateApiOutput out;
        // Read again from the event because AddDonation has just rewritten it.
        out.donateAmount = static_cast<std::int32_t>(
            boost::json::parse(request->event.value_or("{}")).as_object()["donationCapacity"].to_number<std::int64_t>());
        out.experience = call.player->experience;
        out.level = call.player->level;
        return Ok(out);
    }

    // A line is deleted by its sender or by someone above the sender's role.
    LoopbackReply DeleteMessage(Call& call) {
        auto body = call.Body<Wire::GroupEventInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        auto* g = world.GroupOf(call.player->id);
        auto* event = g ? FindEvent(*g, body->groupEventId) : nullptr;
        if (!event) return Refused(ApiResultCode::NotFound, "پیام پیدا نشد");
        const auto sender = boost::json::parse(event->event.value_or("{}")).as_object()["user"].as_object()["id"].to_number<std::int64_t>();
        auto* me = MemberOf(*g, call.player->id);
        auto* them = MemberOf(*g, sender);
        // A smaller role number ranks higher, so an equal rank is not enough to delete another
        // member's line. A line whose sender has left the group can no longer be deleted by
        // others, since there is no role to compare with.
        if (sender != call.player->id && (!them || static_cast<int>(me->role) >= static_cast<int>(them->role)))
            return Refused(ApiResultCode::PermissionNotAllowed, "دسترسی این کار رو نداری");
        // The id is copied first because event points into the vector being erased from.
        const std::int64_t id = event->id;
        std::erase_if(g->events, [id](const auto& e) { return e.id == id; });
        world.Push(call.after, HubName::Group, "MessageDeleted", {id}, Audience::Group(g->id));
        call.changed = true;
        return Ok();
    }

    LoopbackReply ReportChat(Call& call) {
        auto body = call.Body<Wire::GroupEventInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        auto* g = world.GroupOf(call.player->id);
        // A report is answered and not stored: the call just confirms that the event is in the
        // caller's group, and it does not mark the world as changed.
        if (!g || !FindEvent(*g, body->groupEventId)) return Refused(ApiResultCode::NotFound, "پیام پیدا نشد");
        return Ok();
    }

    // A leader or co-leader answers a joining request in the chat.
    LoopbackReply SetJoiningResult(Call& call) {
        auto body = call.Body<Wire::SetJoinGroupResultApiInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        auto* g = world.GroupOf(call.player->id);
        auto* event = g ? FindEvent(*g, body->groupEventId) : nullptr;
        if (!event || event->eventType != GroupEventType::RequestJoining)
            return Refused(ApiResultCode::NotFound, "درخواست پیدا نشد");
        // The caller is known to be a member here, since g came from their own membership.
        if (MemberOf(*g, call.player->id)->role == GroupRole::Member)
            return Refused(ApiResultCode::PermissionNotAllowed, "دسترسی این کار رو نداری");
        // This is the "userId" that About wrote when RequestJoining posted the request.
        const auto who = boost::json::parse(event->event.value_or("{}")).as_object()["userId"].to_number<std::int64_t>();
        const std::int64_t id = event->id;
        std::erase_if(g->events, [id](const auto& e) { return e.id == id; });
        auto* joiner = world.FindPlayer(who);
        if (joiner) {
            auto result = About(*joiner);
            // 0 is accepted, 1 is declined, and 3 is accepted although the player is already in a
            // group. It must be worked out before the player is added below, or every accepted
            // request would look like case 3.
            result["status"] = body->accepted ? (world.GroupOf(who) ? 3 : 0) : 1;
            if (body->accepted && !world.GroupOf(who)) {
                if (g->members.size() >= kCapacity) return Refused(ApiResultCode::Full, "ظرفیت گروه پر است");
                g->members.push_back({who, GroupRole::Member, 0});
            }
            PostEvent(*g, GroupEventType::JoiningResult, result, call.after);
            if (body->accepted) MembersChanged(*g, call.after);
        }
        call.changed = true;
        return Ok();
    }

    // ---- the group's own life (LocalWorldOptions::groupScriptPeriod)

    std::int64_t scriptLine_ = 0;     // the bot line the script will delete
    // Set in step 1 and used in step 2 of the same round, as scriptLine_ is carried from step 0 to
    // step 5.
    std::int64_t scriptRequest_ = 0;  // the bot request the script gives to

    // One call arranges a single step after one period; the chain goes on because the step calls
    // this again.
    void ScheduleScript(std::int64_t groupId, int step) {
        world.Schedule(world.options.groupScriptPeriod,
                       [this, groupId, step](auto, After& after) { return ScriptStep(groupId, step, after); });
    }

    // One step of the scripted group; every step schedules the next, so the group never stops.
    bool ScriptStep(std::int64_t groupId, int step, After& after) {
        // The next step is booked before anything else, so an early return below cannot break the
        // chain. The steps run from 0 to 6, and after 6 the count goes back to 0.
        ScheduleScript(groupId, (step + 1) % 7);
        auto* g = world.FindGroup(groupId);
        if (!g) return false;
        // The bots keep the order of the member list, so front() is the longest-standing one and
        // back() the newest.
        std::vector<PlayerState*> bots;
        for (const auto& m : g->members)
            if (auto* p = world.FindPlayer(m.userId); p && p->isBot) bots.push_back(p);
        // The loop does not stop at the first match, so this ends up as the last bot in the player
        // list that has no group.
        PlayerState* newcomer = nullptr;
        for (auto& p : world.state.players)
            if (p.isBot && !world.GroupOf(p.id)) newcomer = &p;
        switch (step) {
            case 0: {  // a member chats
                if (bots.empty()) return false;
                const auto* row = [&]() -> const GroupRow* {
                    for (const auto& r : world.tables.groups)
                        if (r.id == groupId) return &r;
                    return nullptr;
                }();
                // The counter is shared with BotReply, so scripted lines and answers take turns
                // through the same list. With three replies the picks are 0, 1, 2 and then 0
                // again. A group without replies in the tables falls back to a short greeting.
                const std::string text = row && !row->botReplies.empty()
                                             ? row->botReplies[static_cast<std::size_t>(g->nextReply++) % row->botReplies.size()]
                                             : std::string("سلام");
                // The id is kept so that step 5 can delete this very line.
                scriptLine_ = PostMessage(*g, *bots.front(), TextEnvelope(text), world.Now(), &after).id;
                return true;
            }
            case 1: {  // a member asks for coins
                if (bots.empty()) return false;
                Wire::GroupEventApiOutput event;
                event.id = world.state.nextEventId++;
                event.createdDate = world.Now();
                event.eventType = GroupEventType::RequestDonation;
                event.event = boost::json::serialize(DonationPayload(*bots.front(), MemberOf(*g, bots.front()->id)->role, 0, {}));
                g->events.push_back(event);
                // Step 2 finds the request through this id.
                scriptRequest_ = event.id;
                world.Push(after, HubName::Group, "MessageReceived", {Core::Json::ToValue(event)}, Audience::Group(g->id));
                return true;
            }
            case 2: {  // another member gives to it
                auto* request = FindEvent(*g, scriptRequest_);
                // The first bot asked, so a second one is needed to give; with a single bot the
                // step does nothing. The request may also have been deleted since.
                if (!request || bots.size() < 2) return false;
                return AddDonation(*g, *request, *bots.back(), after);
            }
            case 3: {  // a newcomer joins
                // Without a free bot, or with a full group, the round goes on without a newcomer.
                if (!newcomer || g->members.size() >= kCapacity) return false;
                g->members.push_back({newcomer->id, GroupRole::Member, 0});
                PostEvent(*g, GroupEventType::Join, About(*newcomer), after);
                MembersChanged(*g, after);
                return true;
            }
            case 4: {  // the newest member is promoted
                auto& last = g->members.back();
                auto* p = world.FindPlayer(last.userId);
                // A real player who joined last is not promoted, and neither is a bot that already
                // has a higher role.
                if (!p || !p->isBot || last.role != GroupRole::Member) return false;
                last.role = GroupRole::CoLeader;
                auto change = About(*p);
                change["oldGroupRole"] = static_cast<int>(GroupRole::Member);
                change["newGroupRole"] = static_cast<int>(GroupRole::CoLeader);
                PostEvent(*g, GroupEventType::ChangedRole, change, after);
                return true;
            }
            case 5: {  // the member's earlier line is deleted
                // The line may already be gone, for instance deleted by a player, and then nothing
                // is pushed.
                if (!FindEvent(*g, scriptLine_)) return false;
                const std::int64_t id = scriptLine_;
                std::erase_if(g->events, [id](const auto& e) { return e.id == id; });
                world.Push(after, HubName::Group, "MessageDeleted", {id}, Audience::Group(g->id));
                return true;
            }
            default: {  // the newest bot member leaves again
                auto& last = g->members.back();
                auto* p = world.FindPlayer(last.userId);
                // The last entry leaves only if it is a bot and somebody stays behind. A bot that
                // left has no group any more, so step 3 can pick it again in the next round.
                if (!p || !p->isBot || g->members.size() < 2) return false;
                // The id is copied because last refers to the entry being erased; p leads to the
                // player and stays usable for the event.
                const std::int64_t leaving = p->id;
                std::erase_if(g->members, [leaving](const auto& m) { return m.userId == leaving; });
                PostEvent(*g, GroupEventType::Left, About(*p), after);
                MembersChanged(*g, after);
                return true;
            }
        }
    }

    LoopbackReply Kick(Call& call) {
        auto body = call.Body<Wire::KickApiInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        auto* g = world.GroupOf(call.player->id);
        if (!g) return Refused(ApiResultCode::YouAreNotInGroup, "عضو گروهی نیستی");
        auto* me = MemberOf(*g, call.player->id);
        auto* target = MemberOf(*g, body->userId);
        const auto* who = world.FindPlayer(body->userId);
        // A membership without a player counts as not found, because the event needs the player's
        // name.
        if (!target || !who) return Refused(ApiResultCode::UserNotFoundInGroup, "این کاربر عضو گروه نیست");
        // A smaller role number ranks higher; a member kicks nobody.
        if (me->role == GroupRole::Member || static_cast<int>(me->role) >= static_cast<int>(target->role))
            return Refused(ApiResultCode::PermissionNotAllowed, "دسترسی این کار رو نداری");
        // Taken from the player, since target is dead after the erase.
        const std::int64_t kicked = who->id;
        std::erase_if(g->members, [&](const auto& m) { return m.userId == kicked; });
        // This payload names both sides under its own keys instead of using About.
        PostEvent(*g, GroupEventType::Kicked,
                  {{"kickedUserId", kicked},
                   {"kickedUserDisplayName", who->displayName},
                   {"kickerUserId", call.player->id},
                   {"kickerUserDisplayName", call.player->displayName}},
                  call.after);
        // The kicked player is no longer a member, so they are told directly on the game hub.
        world.Push(call.after, HubName::Game, "KickedFromGroup", {}, Audience::Player(kicked));
        MembersChanged(*g, call.after);
        call.changed = true;
        return Ok();
    }

    LoopbackReply SendMessage(Call& call) {
        auto body = call.Body<Wire::SendMessageApiInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        // A missing message and an empty one are refused alike.
        const std::string text = body->message.value_or("");
        if (text.empty()) return Refused(ApiResultCode::SendMessageFailed, "پیام خالی است");
        auto* g = world.GroupOf(call.player->id);
        if (!g) return Refused(ApiResultCode::YouAreNotInGroup, "عضو گروهی نیستی");
        // The text is posted as it came, because the app has already wrapped it; TextEnvelope is
        // for lines this area writes itself. The returned reference is used just for the id,
        // before anything else is appended.
        const auto& event = PostMessage(*g, *call.player, text, world.Now(), &call.after);
        call.changed = true;
        Wire::GroupEventReply out;
        out.groupEventId = event.id;
        const std::int64_t groupId = g->id;
        const std::int64_t senderId = call.player->id;
        world.Schedule(world.options.botDelay,
                       [this, groupId, senderId](auto, After& after) { return BotReply(groupId, senderId, after); });
        return Ok(out);
    }

    // A bot member answers, when the group has one and a reply to give.
    bool BotReply(std::int64_t groupId, std::int64_t senderId, After& after) {
        auto* group = world.FindGroup(groupId);
        // The replies are in the tables, not in the group's state, so a group founded by a player
        // has no row and no bot answers there.
        const auto* row = [&]() -> const GroupRow* {
            for (const auto& r : world.tables.groups)
                if (r.id == groupId) return &r;
            return nullptr;
        }();
        if (!group || !row || row->botReplies.empty()) return false;
        const PlayerState* bot = nullptr;
        for (const auto& m : group->members) {
            const auto* p = world.FindPlayer(m.userId);
            // The loop runs on, so the last bot in member order is the one who answers.
            if (p && p->isBot && p->id != senderId) bot = p;
        }
        if (!bot) return false;
        // The counter moves on only here, after all checks, so a reply is not skipped when no bot
        // could speak.
        const auto& reply = row->botReplies[static_cast<std::size_t>(group->nextReply++) % row->botReplies.size()];
        PostMessage(*group, *bot, TextEnvelope(reply), world.Now(), &after);
        return true;
    }

    // Appends a chat message to the group and, with `after`, pushes it to the group.
    const Wire::GroupEventApiOutput& PostMessage(GroupState& group, const PlayerState& sender,
                                                   const std::string& text, DateTime when, After* after) {
        // A sender who is not in the member list is shown with the plain member role.
        GroupRole role = GroupRole::Member;
        for (const auto& m : group.members)
            if (m.userId == sender.id) role = m.role;
        Wire::GroupEventApiOutput event;
        event.id = world.state.nextEventId++;
        event.createdDate = when;
        event.eventType = GroupEventType::Message;
        event.event = MessagePayload(sender, role, text);
        group.events.push_back(event);
        // Seed passes null, so the opening chat is stored in the history without being pushed.
        if (after)
            world.Push(*after, HubName::Group, "MessageReceived", {Core::Json::ToValue(event)},
                       Audience::Group(group.id));
        // The reference leads into the event vector and is valid until the next event is appended
        // or erased, so callers take what they need at once.
        return group.events.back();
    }
};

}  // namespace

// The only way to reach the area from outside, as the class itself is private to this file.
std::unique_ptr<WorldArea> MakeGroupArea(WorldCore& world) { return std::make_unique<GroupArea>(world); }

}  // namespace Palquin::Testing::LocalServer
