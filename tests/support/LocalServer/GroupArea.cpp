// The group area of the local world: the player's group with its members and chat.
// A message the player sends is pushed as "MessageReceived" to the group, and a bot
// member answers it a little later, pushed the same way.
#include "support/LocalServer/WorldArea.h"

#include <boost/json/serialize.hpp>

namespace Palquin::Testing::LocalServer {

namespace {

namespace Groups = WebApi::Models::Groups;
using Domain::Enums::GroupEventType;
using Domain::Enums::GroupRole;

// A chat message as the group events service reads it: the text and its sender.
std::string MessagePayload(const PlayerState& sender, GroupRole role, const std::string& text) {
    boost::json::object user{{"id", sender.id},
                             {"displayName", sender.displayName},
                             {"avatarPartIds", sender.avatar},
                             {"level", sender.level},
                             {"groupRole", static_cast<int>(role)}};
    return boost::json::serialize(boost::json::object{{"message", text}, {"user", user}});
}

// A text line in the chat envelope the app sends and reads: the type and the text as JSON in JSON.
std::string TextEnvelope(const std::string& text) {
    return boost::json::serialize(
        boost::json::object{{"type", 0}, {"value", boost::json::serialize(boost::json::object{{"text", text}})}});
}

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
        };
        Serve(kRoutes);
    }

    void Seed(DateTime started) override {
        auto& state = world.state;
        for (const auto& row : world.tables.groups) {
            GroupState g;
            g.id = row.id;
            g.title = row.title;
            g.badge = row.badge;
            g.description = row.description;
            g.joiningState = row.joiningState;
            for (const auto& m : row.members) g.members.push_back({m.userId, static_cast<GroupRole>(m.role), 0});
            state.groups.push_back(std::move(g));
            auto& group = state.groups.back();
            for (std::size_t i = 0; i < row.chat.size(); ++i) {
                const auto* sender = world.FindPlayer(row.chat[i].userId);
                if (sender)
                    PostMessage(group, *sender, TextEnvelope(row.chat[i].message), started + std::chrono::minutes(i),
                                nullptr);
            }
        }
    }

private:
    std::vector<Groups::GroupDetailsMemberApiOutput> Members(const GroupState& g) {
        std::vector<Groups::GroupDetailsMemberApiOutput> out;
        for (const auto& m : g.members) {
            const auto* p = world.FindPlayer(m.userId);
            if (!p) continue;
            out.push_back({p->avatar, p->displayName, m.donate, p->id, p->level,
                           static_cast<std::int32_t>(out.size() + 1), m.role, p->score});
        }
        return out;
    }

    // Without a group the player's group data is "not found", which the app takes as no group.
    LoopbackReply GetGroupData(Call& call) {
        auto* g = world.GroupOf(call.player->id);
        if (!g) return Refused(ApiResultCode::NotFound, "عضو گروهی نیستی");
        Groups::GroupDataApiOutput out;
        out.id = g->id;
        out.title = g->title;
        out.badge = g->badge;
        out.events = g->events;
        out.members = Members(*g);
        out.onlineMemberCount = static_cast<std::int32_t>(out.members->size());
        for (const auto& m : *out.members) out.score += m.score;
        return Ok(out);
    }

    LoopbackReply GetDetails(Call& call) {
        auto id = call.QueryInt("groupId");
        auto* g = id ? world.FindGroup(*id) : nullptr;
        if (!g) return Refused(ApiResultCode::NotFound, "چنین گروهی وجود نداره");
        Groups::GroupDetailsApiOutput out;
        out.id = g->id;
        out.title = g->title;
        out.badge = g->badge;
        out.description = g->description;
        out.members = Members(*g);
        for (const auto& m : *out.members) out.totalScore += m.score;
        out.uniqueId = "G" + std::to_string(g->id);
        out.joiningStatus = static_cast<Domain::Enums::GroupJoiningState>(g->joiningState);
        return Ok(out);
    }

    static constexpr std::size_t kCapacity = 50;

    Groups::GroupApiOutput Row(const GroupState& g) {
        Groups::GroupApiOutput out;
        out.id = g.id;
        out.title = g.title;
        out.badge = g.badge;
        out.joiningStatus = static_cast<Domain::Enums::GroupJoiningState>(g.joiningState);
        out.memberCount = static_cast<std::int32_t>(g.members.size());
        for (const auto& m : Members(g)) out.totalScore += m.score;
        return out;
    }

    // Every group but the caller's own, in the order they were made.
    LoopbackReply GetRandomGroups(Call& call) {
        std::vector<Groups::GroupApiOutput> out;
        const auto* own = world.GroupOf(call.player->id);
        for (const auto& g : world.state.groups)
            if (&g != own) out.push_back(Row(g));
        return Ok(out);
    }

    // Groups whose title holds the given text (all groups without one), the caller's own included.
    LoopbackReply Search(Call& call) {
        auto body = call.Body<Groups::SearchGroupApiInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        std::string title = body->title.value_or("");
        title.erase(0, title.find_first_not_of(' '));
        title.erase(title.find_last_not_of(' ') + 1);
        std::vector<Groups::GroupApiOutput> out;
        for (const auto& g : world.state.groups) {
            if (!title.empty() && g.title.find(title) == std::string::npos) continue;
            if (body->canJoin && g.joiningState != 0) continue;
            out.push_back(Row(g));
        }
        return Ok(out);
    }

    // An event about one member ("userId", "userDisplayName" and more), appended and pushed to the group.
    void PostEvent(GroupState& group, GroupEventType type, boost::json::object payload, After& after) {
        Groups::GroupEventApiOutput event;
        event.id = world.state.nextEventId++;
        event.createdDate = world.Now();
        event.eventType = type;
        event.event = boost::json::serialize(payload);
        group.events.push_back(event);
        world.Push(after, HubName::Group, "MessageReceived", {Core::Json::ToValue(event)}, Audience::Group(group.id));
    }
    boost::json::object About(const PlayerState& p) {
        return {{"userId", p.id}, {"userDisplayName", p.displayName}};
    }
    GroupMemberState* MemberOf(GroupState& g, std::int64_t userId) {
        for (auto& m : g.members)
            if (m.userId == userId) return &m;
        return nullptr;
    }

    LoopbackReply Join(Call& call) {
        auto body = call.Body<Groups::JoinGroupApiInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        auto* g = world.FindGroup(body->groupId);
        if (!g) return Refused(ApiResultCode::NotFound, "چنین گروهی وجود نداره");
        if (world.GroupOf(call.player->id)) return Refused(ApiResultCode::YouAreInAnotherGroup, "عضو گروه دیگری هستی");
        if (g->joiningState != 0) return Refused(ApiResultCode::InvalidGroupJoiningStatus, "گروه با درخواست عضو می‌پذیرد");
        if (g->members.size() >= kCapacity) return Refused(ApiResultCode::Full, "ظرفیت گروه پر است");
        g->members.push_back({call.player->id, GroupRole::Member, 0});
        PostEvent(*g, GroupEventType::Join, About(*call.player), call.after);
        call.changed = true;
        return GetGroupData(call);
    }

    // A request waits for the group's leader: a bot leader accepts it a little later, and
    // the player hears of it on the game hub.
    LoopbackReply RequestJoining(Call& call) {
        auto body = call.Body<Groups::RequestJoiningGroupApiInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        auto* g = world.FindGroup(body->groupId);
        if (!g) return Refused(ApiResultCode::NotFound, "چنین گروهی وجود نداره");
        if (world.GroupOf(call.player->id)) return Refused(ApiResultCode::YouAreInAnotherGroup, "عضو گروه دیگری هستی");
        if (g->joiningState != 1) return Refused(ApiResultCode::InvalidGroupJoiningStatus, "گروه درخواست نمی‌پذیرد");
        auto request = About(*call.player);
        request["message"] = body->message ? boost::json::value(*body->message) : boost::json::value(nullptr);
        PostEvent(*g, GroupEventType::RequestJoining, request, call.after);
        call.changed = true;
        const std::int64_t groupId = g->id;
        const std::int64_t playerId = call.player->id;
        world.Schedule(world.options.botDelay, [this, groupId, playerId](auto, After& after) {
            auto* group = world.FindGroup(groupId);
            auto* player = world.FindPlayer(playerId);
            if (!group || !player || group->members.empty()) return false;
            const auto* leader = world.FindPlayer(group->members.front().userId);
            if (!leader || !leader->isBot || world.GroupOf(playerId) || group->members.size() >= kCapacity) return false;
            group->members.push_back({playerId, GroupRole::Member, 0});
            auto result = About(*player);
            result["status"] = 0;
            PostEvent(*group, GroupEventType::JoiningResult, result, after);
            world.Push(after, HubName::Game, "JoinedTheGroup", {}, Audience::Player(playerId));
            return true;
        });
        return Ok();
    }

    LoopbackReply Leave(Call& call) {
        auto* g = world.GroupOf(call.player->id);
        if (!g) return Refused(ApiResultCode::YouAreNotInGroup, "عضو گروهی نیستی");
        auto* me = MemberOf(*g, call.player->id);
        if (me->role == GroupRole::Leader && g->members.size() > 1)
            return Refused(ApiResultCode::LeaderCantLeave, "مدیر تا وقتی عضوی هست نمیتواند برود");
        std::erase_if(g->members, [&](const auto& m) { return m.userId == call.player->id; });
        PostEvent(*g, GroupEventType::Left, About(*call.player), call.after);
        call.changed = true;
        return Ok();
    }

    LoopbackReply ChangeGroupRole(Call& call) {
        auto body = call.Body<Groups::ChangeGroupRoleApiInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        auto* g = world.GroupOf(call.player->id);
        if (!g) return Refused(ApiResultCode::YouAreNotInGroup, "عضو گروهی نیستی");
        auto* me = MemberOf(*g, call.player->id);
        auto* target = MemberOf(*g, body->userId);
        const auto* who = world.FindPlayer(body->userId);
        if (!target || !who) return Refused(ApiResultCode::UserNotFoundInGroup, "این کاربر عضو گروه نیست");
        if (me->role != GroupRole::Leader || target == me)
            return Refused(ApiResultCode::PermissionNotAllowed, "دسترسی این کار رو نداری");
        const auto old = target->role;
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
        auto body = call.Body<Groups::CreateGroupApiInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        if (world.GroupOf(call.player->id)) return Refused(ApiResultCode::YouAreInAnotherGroup, "عضو گروه دیگری هستی");
        if (!WorldCore::Debit(*call.player, world.tables.settings.creatingGroupCoins))
            return Refused(ApiResultCode::InsufficientCoins, "سکه کافی نداری");
        GroupState g;
        std::int64_t id = 100;
        for (const auto& other : world.state.groups) id = std::max(id, other.id + 1);
        g.id = id;
        g.title = "گروه " + call.player->displayName;
        g.badge = body->badge;
        g.joiningState = static_cast<std::int32_t>(body->joiningStatus);
        g.members.push_back({call.player->id, GroupRole::Leader, 0});
        world.state.groups.push_back(std::move(g));
        call.changed = true;
        Groups::CreateGroupApiOutput out;
        out.id = id;
        out.title = "گروه " + call.player->displayName;
        out.uniqueId = "G" + std::to_string(id);
        out.description = "";
        return Ok(out);
    }

    LoopbackReply Edit(Call& call) {
        auto body = call.Body<Groups::EditGroupApiInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        auto* g = world.GroupOf(call.player->id);
        if (!g) return Refused(ApiResultCode::YouAreNotInGroup, "عضو گروهی نیستی");
        if (MemberOf(*g, call.player->id)->role == GroupRole::Member)
            return Refused(ApiResultCode::PermissionNotAllowed, "دسترسی این کار رو نداری");
        g->badge = body->badge;
        g->joiningState = static_cast<std::int32_t>(body->joiningStatus);
        PostEvent(*g, GroupEventType::Edited, About(*call.player), call.after);
        call.changed = true;
        return Ok();
    }

    LoopbackReply Kick(Call& call) {
        auto body = call.Body<WebApi::Models::Groups::KickApiInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        auto* g = world.GroupOf(call.player->id);
        if (!g) return Refused(ApiResultCode::YouAreNotInGroup, "عضو گروهی نیستی");
        auto* me = MemberOf(*g, call.player->id);
        auto* target = MemberOf(*g, body->userId);
        const auto* who = world.FindPlayer(body->userId);
        if (!target || !who) return Refused(ApiResultCode::UserNotFoundInGroup, "این کاربر عضو گروه نیست");
        // A smaller role number ranks higher; a member kicks nobody.
        if (me->role == GroupRole::Member || static_cast<int>(me->role) >= static_cast<int>(target->role))
            return Refused(ApiResultCode::PermissionNotAllowed, "دسترسی این کار رو نداری");
        const std::int64_t kicked = who->id;
        std::erase_if(g->members, [&](const auto& m) { return m.userId == kicked; });
        PostEvent(*g, GroupEventType::Kicked,
                  {{"kickedUserId", kicked},
                   {"kickedUserDisplayName", who->displayName},
                   {"kickerUserId", call.player->id},
                   {"kickerUserDisplayName", call.player->displayName}},
                  call.after);
        world.Push(call.after, HubName::Game, "KickedFromGroup", {}, Audience::Player(kicked));
        call.changed = true;
        return Ok();
    }

    LoopbackReply SendMessage(Call& call) {
        auto body = call.Body<Groups::SendMessageApiInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        const std::string text = body->message.value_or("");
        if (text.empty()) return Refused(ApiResultCode::SendMessageFailed, "پیام خالی است");
        auto* g = world.GroupOf(call.player->id);
        if (!g) return Refused(ApiResultCode::YouAreNotInGroup, "عضو گروهی نیستی");
        const auto& event = PostMessage(*g, *call.player, text, world.Now(), &call.after);
        call.changed = true;
        WebApi::Models::Shared::GroupEventReference out;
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
        const auto* row = [&]() -> const GroupRow* {
            for (const auto& r : world.tables.groups)
                if (r.id == groupId) return &r;
            return nullptr;
        }();
        if (!group || !row || row->botReplies.empty()) return false;
        const PlayerState* bot = nullptr;
        for (const auto& m : group->members) {
            const auto* p = world.FindPlayer(m.userId);
            if (p && p->isBot && p->id != senderId) bot = p;
        }
        if (!bot) return false;
        const auto& reply = row->botReplies[static_cast<std::size_t>(group->nextReply++) % row->botReplies.size()];
        PostMessage(*group, *bot, TextEnvelope(reply), world.Now(), &after);
        return true;
    }

    // Appends a chat message to the group and, with `after`, pushes it to the group.
    const Groups::GroupEventApiOutput& PostMessage(GroupState& group, const PlayerState& sender,
                                                   const std::string& text, DateTime when, After* after) {
        GroupRole role = GroupRole::Member;
        for (const auto& m : group.members)
            if (m.userId == sender.id) role = m.role;
        Groups::GroupEventApiOutput event;
        event.id = world.state.nextEventId++;
        event.createdDate = when;
        event.eventType = GroupEventType::Message;
        event.event = MessagePayload(sender, role, text);
        group.events.push_back(event);
        if (after)
            world.Push(*after, HubName::Group, "MessageReceived", {Core::Json::ToValue(event)},
                       Audience::Group(group.id));
        return group.events.back();
    }
};

}  // namespace

std::unique_ptr<WorldArea> MakeGroupArea(WorldCore& world) { return std::make_unique<GroupArea>(world); }

}  // namespace Palquin::Testing::LocalServer
