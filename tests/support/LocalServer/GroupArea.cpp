// The group area of the local world: the player's group with its members and chat.
// A message the player sends is pushed as "MessageReceived" on the group hub, and a
// bot member answers it a little later, pushed the same way.
#include "support/LocalServer/WorldImpl.h"

namespace Palquin::Testing::LocalServer {

namespace Groups = WebApi::Models::Groups;
using Domain::Enums::GroupEventType;
using Domain::Enums::GroupRole;

namespace {

// A chat message as the group events service reads it: the text and its sender.
std::string MessagePayload(const PlayerState& sender, GroupRole role, const std::string& text) {
    boost::json::object user{{"id", sender.id},
                             {"displayName", sender.displayName},
                             {"avatarPartIds", sender.avatar},
                             {"level", sender.level},
                             {"groupRole", static_cast<int>(role)}};
    return boost::json::serialize(boost::json::object{{"message", text}, {"user", user}});
}

}  // namespace

void LocalWorld::Impl::SeedGroups(DateTime when) {
    for (const auto& row : tables.groups) {
        GroupState g;
        g.id = row.id;
        g.title = row.title;
        g.badge = row.badge;
        g.description = row.description;
        for (const auto& m : row.members) g.members.push_back({m.userId, static_cast<GroupRole>(m.role), 0});
        state.groups.push_back(std::move(g));
        auto& group = state.groups.back();
        for (std::size_t i = 0; i < row.chat.size(); ++i) {
            const auto* sender = FindPlayer(row.chat[i].userId);
            if (sender) PostMessage(group, *sender, row.chat[i].message, when + std::chrono::minutes(i), nullptr);
        }
    }
}

GroupState* LocalWorld::Impl::GroupOf(std::int64_t userId) {
    for (auto& g : state.groups)
        for (const auto& m : g.members)
            if (m.userId == userId) return &g;
    return nullptr;
}

const Groups::GroupEventApiOutput& LocalWorld::Impl::PostMessage(GroupState& group, const PlayerState& sender,
                                                                 const std::string& text, DateTime when,
                                                                 std::vector<std::function<void()>>* after) {
    GroupRole role = GroupRole::Member;
    for (const auto& m : group.members)
        if (m.userId == sender.id) role = m.role;
    Groups::GroupEventApiOutput event;
    event.id = state.nextEventId++;
    event.createdDate = when;
    event.eventType = GroupEventType::Message;
    event.event = MessagePayload(sender, role, text);
    group.events.push_back(event);
    if (after) {
        auto pushed = Core::Json::ToValue(event);
        after->push_back([this, pushed] { this->group.Push("MessageReceived", boost::json::array{pushed}); });
    }
    return group.events.back();
}

void LocalWorld::Impl::RegisterGroups() {
    auto members = [this](const GroupState& g) {
        std::vector<Groups::GroupDetailsMemberApiOutput> out;
        for (const auto& m : g.members) {
            const auto* p = FindPlayer(m.userId);
            if (!p) continue;
            out.push_back({p->avatar, p->displayName, m.donate, p->id, p->level,
                           static_cast<std::int32_t>(out.size() + 1), m.role, p->score});
        }
        return out;
    };
    // Without a group the player's group data is "not found", which the app takes as no group.
    Api("GET", "Groups/GetGroupData", Access::SignedIn, [this, members](Call& call) {
        auto* g = GroupOf(call.player->id);
        if (!g) return Refused(ApiResultCode::NotFound, "عضو گروهی نیستی");
        Groups::GroupDataApiOutput out;
        out.id = g->id;
        out.title = g->title;
        out.badge = g->badge;
        out.events = g->events;
        out.members = members(*g);
        out.onlineMemberCount = static_cast<std::int32_t>(out.members->size());
        for (const auto& m : *out.members) out.score += m.score;
        return Ok(out);
    });
    Api("GET", "Groups/GetDetails", Access::SignedIn, [this, members](Call& call) {
        auto id = call.QueryInt("groupId");
        for (const auto& g : state.groups) {
            if (!id || g.id != *id) continue;
            Groups::GroupDetailsApiOutput out;
            out.id = g.id;
            out.title = g.title;
            out.badge = g.badge;
            out.description = g.description;
            out.members = members(g);
            for (const auto& m : *out.members) out.totalScore += m.score;
            out.uniqueId = "G" + std::to_string(g.id);
            return Ok(out);
        }
        return Refused(ApiResultCode::NotFound, "چنین گروهی وجود نداره");
    });
    Api("POST", "Groups/SendMessage", Access::SignedIn, [this](Call& call) {
        auto body = call.Body<Groups::SendMessageApiInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        const std::string text = body->message.value_or("");
        if (text.empty()) return Refused(ApiResultCode::SendMessageFailed, "پیام خالی است");
        auto* g = GroupOf(call.player->id);
        if (!g) return Refused(ApiResultCode::YouAreNotInGroup, "عضو گروهی نیستی");
        const auto& event = PostMessage(*g, *call.player, text, Now(), &call.after);
        call.changed = true;
        WebApi::Models::Shared::GroupEventReference out;
        out.groupEventId = event.id;
        // A bot member answers, when the group has one and a reply to give.
        const std::int64_t groupId = g->id;
        const std::int64_t senderId = call.player->id;
        Schedule(options.botDelay, [this, groupId, senderId](auto& after) {
            GroupState* group = nullptr;
            for (auto& candidate : state.groups)
                if (candidate.id == groupId) group = &candidate;
            const auto* row = [&]() -> const GroupRow* {
                for (const auto& r : tables.groups)
                    if (r.id == groupId) return &r;
                return nullptr;
            }();
            if (!group || !row || row->botReplies.empty()) return false;
            const PlayerState* bot = nullptr;
            for (const auto& m : group->members) {
                const auto* p = FindPlayer(m.userId);
                if (p && p->isBot && p->id != senderId) bot = p;
            }
            if (!bot) return false;
            const auto& reply = row->botReplies[static_cast<std::size_t>(group->nextReply++) % row->botReplies.size()];
            PostMessage(*group, *bot, reply, Now(), &after);
            return true;
        });
        return Ok(out);
    });
}

}  // namespace Palquin::Testing::LocalServer
