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
        return Ok(out);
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
