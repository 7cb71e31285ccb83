// The small account areas of the local world: the inbox (everyone's messages of the
// tables and the player's own the world addressed to him, newest first; reading it
// clears the unread count), the daily reward of the calendar day due (claimed once), the city lists and the
// player's invitation links, private chats (kept in memory; an empty message is refused;
// a message reaches the receiver's game hub at once, and the receiver's app reports it
// seen there) with blocks and the chat switch, renames, friends and a player's
// statistics. Its bodies and replies are the server's own wire structs, below.
#include "support/LocalServer/WorldArea.h"

#include "Core/Json/JsonModel.h"
#include "Domain/Enums/AccountEnums.h"

#include <algorithm>
#include <boost/describe.hpp>
#include <set>

namespace Palquin::Testing::LocalServer {

namespace {

// ---- the wire of "Accounts/...", "Users/...", "Inboxes/...", "Locations/..." served here

struct FriendBlockUnblockApiInput {
    std::int64_t userId = 0;
};
// A field missing from this list is invisible to code that walks the struct's description, so a
// new member has to be named both in the struct and here. The same holds for each describe line
// below.
BOOST_DESCRIBE_STRUCT(FriendBlockUnblockApiInput, (), (userId))

struct DisplayNameApiInput {
    // Optional, so an absent name can be read without failing; ChangeDisplayName then treats
    // absent and empty alike.
    std::optional<std::string> displayName;
};
BOOST_DESCRIBE_STRUCT(DisplayNameApiInput, (), (displayName))

struct EnableChatApiInput {
    bool enabled = false;
};
BOOST_DESCRIBE_STRUCT(EnableChatApiInput, (), (enabled))

struct SendMessageRequestApiInput {
    std::optional<std::string> message;
    std::int64_t userId = 0;
};
BOOST_DESCRIBE_STRUCT(SendMessageRequestApiInput, (), (message, userId))

struct SetProfileApiInput {
    std::optional<std::string> fullName;
    std::optional<std::string> displayName;
    Domain::Enums::Gender gender = Domain::Enums::Gender::Male;
    std::optional<std::string> birthdate;
    std::int32_t cityId = 0;
};
BOOST_DESCRIBE_STRUCT(SetProfileApiInput, (), (fullName, displayName, gender, birthdate, cityId))

struct ChatApiOutput {
    DateTime createdDate{};
    std::string message;
    std::int64_t receiverUserId = 0;
    // SendMessage sets it to false and TakeSeenReports later to true; nothing here turns it back.
    std::optional<bool> seen;
    std::int64_t senderUserId = 0;
};
BOOST_DESCRIBE_STRUCT(ChatApiOutput, (), (createdDate, message, receiverUserId, seen, senderUserId))

struct InviteCodeApiOutput {
    std::string myketLink;
    std::string cafebazaarLink;
    std::string directLink;
};
BOOST_DESCRIBE_STRUCT(InviteCodeApiOutput, (), (myketLink, cafebazaarLink, directLink))

struct UserGroupModel {
    std::int32_t badge = 0;
    std::string title;
};
BOOST_DESCRIBE_STRUCT(UserGroupModel, (), (badge, title))

// A row of the user lists (UserApiModel).
struct UserApiModel {
    // GetBlockedUsers fills this struct by position, so the order of the fields matters: avatar
    // and displayName are both strings, and swapping them would still compile.
    std::string avatar;
    std::string displayName;
    std::optional<UserGroupModel> group;
    std::int64_t id = 0;
    bool isUserOnline = false;
    std::int32_t level = 0;
    std::int32_t score = 0;
};
BOOST_DESCRIBE_STRUCT(UserApiModel, (), (avatar, displayName, group, id, isUserOnline, level, score))

struct InboxApiOutput {
    // GetMessages builds the player's own messages by position, with description before title.
    // Both are strings, so a change of order here would silently mix them up.
    DateTime createdDate{};
    std::string description;
    bool isPublic = false;
    std::optional<std::string> pageUrl;
    std::string title;
};
BOOST_DESCRIBE_STRUCT(InboxApiOutput, (), (createdDate, description, isPublic, pageUrl, title))

struct LocationApiOutput {
    std::string title;
    std::int32_t id = 0;
};
BOOST_DESCRIBE_STRUCT(LocationApiOutput, (), (title, id))

struct CategoryModel {
    // Filled by position in GetStats as id, title, uniqueName; the two strings must keep this
    // order.
    std::int32_t id = 0;
    std::string title;
    std::string uniqueName;
};
BOOST_DESCRIBE_STRUCT(CategoryModel, (), (id, title, uniqueName))

struct StatsModel {
    CategoryModel category;
    std::int32_t correctAnswers = 0;
    std::int32_t incorrectAnswers = 0;
};
BOOST_DESCRIBE_STRUCT(StatsModel, (), (category, correctAnswers, incorrectAnswers))

struct GroupStatsModel {
    std::string title;
    std::int32_t badge = 0;
};
BOOST_DESCRIBE_STRUCT(GroupStatsModel, (), (title, badge))

// A player's statistics; the league placings are left out (the world keeps none).
struct UserStatsApiOutput {
    std::string avatar;
    std::string displayName;
    std::int32_t draws = 0;
    std::int64_t id = 0;
    std::int32_t level = 0;
    std::int32_t losses = 0;
    std::int32_t score = 0;
    std::vector<StatsModel> details;
    std::optional<GroupStatsModel> group;
    std::int32_t wins = 0;
    std::int32_t donate = 0;
    std::int32_t groupGameStarCount = 0;
};
BOOST_DESCRIBE_STRUCT(UserStatsApiOutput, (),
                      (avatar, displayName, draws, id, level, losses, score, details, group, wins, donate,
                       groupGameStarCount))

class AccountArea final : public Area<AccountArea> {
public:
    explicit AccountArea(WorldCore& world) : Area(world) {
        // Every route asks for a signed-in caller, and the handlers use call.player without
        // checking it. A route with another access would need a handler that makes that check
        // itself.
        static constexpr Route kRoutes[] = {
            {"POST", "Accounts/ChangeDisplayName", Access::SignedIn, &AccountArea::ChangeDisplayName},
            {"POST", "Users/AddFriend", Access::SignedIn, &AccountArea::AddFriend},
            {"GET", "Users/GetStats", Access::SignedIn, &AccountArea::GetStats},
            {"POST", "Shops/BuyRenameAbility", Access::SignedIn, &AccountArea::BuyRenameAbility},
            {"GET", "Inboxes/GetMessages", Access::SignedIn, &AccountArea::GetMessages},
            {"POST", "Rewards/ClaimDailyReward", Access::SignedIn, &AccountArea::ClaimDailyReward},
            {"GET", "Accounts/GetReferralLinks", Access::SignedIn, &AccountArea::GetReferralLinks},
            {"GET", "Users/GetChat", Access::SignedIn, &AccountArea::GetChat},
            {"POST", "Users/SendMessage", Access::SignedIn, &AccountArea::SendMessage},
            {"GET", "Users/GetBlockedUsers", Access::SignedIn, &AccountArea::GetBlockedUsers},
            {"POST", "Users/Block", Access::SignedIn, &AccountArea::Block},
            {"POST", "Users/Unblock", Access::SignedIn, &AccountArea::Unblock},
            {"POST", "Settings/SetChatStatus", Access::SignedIn, &AccountArea::SetChatStatus},
            {"GET", "Locations/GetCities", Access::SignedIn, &AccountArea::GetCities},
            {"POST", "Accounts/SetProfile", Access::SignedIn, &AccountArea::SetProfile},

        };
        Serve(kRoutes);
    }

private:
    // Private chat messages with their ids, and blocks (blocker, blocked), oldest first. Not stored.
    struct PrivateMessage {
        // Kept beside the wire struct, so GetChat's replies carry no id. It goes out only in the
        // "PrivateMessageReceived" push, and the receiver's app sends it back to report the
        // message seen.
        std::int64_t id = 0;
        ChatApiOutput chat;
    };
    std::vector<PrivateMessage> privateChats;
    // Taken only once a message has passed its checks, so a refused one uses up no id.
    std::int64_t nextMessageId_ = 1;
    // A set ordered by blocker, then blocked: blocking someone twice leaves one entry, and a
    // player's blocked list comes out by user id, not by time.
    std::set<std::pair<std::int64_t, std::int64_t>> blocks;

    // A rename spends a free rename; one more is bought for the settings' price.
    LoopbackReply ChangeDisplayName(Call& call) {
        auto body = call.Body<DisplayNameApiInput>();
        // An unreadable body, an absent name and an empty one all end as "", refused before the
        // ability is looked at, so a bad request costs nothing.
        const std::string name = body ? body->displayName.value_or("") : "";
        if (name.empty()) return BadRequest("نام خالی است");
        if (call.player->renameAbilityCount <= 0)
            return Refused(ApiResultCode::InsufficientCoins, "امکان تغییر نام نداری");
        call.player->displayName = name;
        call.player->renameAbilityCount -= 1;
        call.changed = true;
        return Ok();
    }

    // A friend is added one way, once; oneself and unknown users are refused.
    LoopbackReply AddFriend(Call& call) {
        auto body = call.Body<FriendBlockUnblockApiInput>();
        const auto* other = body ? world.FindPlayer(body->userId) : nullptr;
        // With no readable body the pointer is null too, so that case, an unknown user and the
        // caller's own id share one answer. Later lines may rely on other being set.
        if (!other || other->id == call.player->id) return Refused(ApiResultCode::NotFound, "کاربر پیدا نشد");
        auto& friends = call.player->friends;
        if (std::find(friends.begin(), friends.end(), other->id) != friends.end())
            return Refused(ApiResultCode::AlreadyExists, "این کاربر در لیست دوستات هست");
        // Only the caller's list grows; the other player's friends stay as they were.
        friends.push_back(other->id);
        call.changed = true;
        return Ok();
    }

    // A player's figures, the finished matches counted from the match list.
    LoopbackReply GetStats(Call& call) {
        const auto id = call.QueryInt("userId");
        // Any known player may be asked for, not just the caller; a missing userId is answered
        // like an unknown one.
        const auto* p = id ? world.FindPlayer(*id) : nullptr;
        if (!p) return Refused(ApiResultCode::NotFound, "کاربر پیدا نشد");
        UserStatsApiOutput out;
        out.id = p->id;
        out.displayName = p->displayName;
        out.avatar = p->avatar;
        out.level = p->level;
        out.score = p->score;
        for (const auto& m : world.state.matches) {
            const auto side = SideOf(m.game, p->id);
            // Matches the player has no side in, and those still running, count nowhere, so wins,
            // losses and draws add up to his finished matches.
            if (!side || !IsFinished(m.game)) continue;
            // Points are compared from this player's side. The conditional below picks one counter
            // and raises it: 14 against 10 adds a win, 10 against 14 a loss, 12 against 12 a draw.
            const auto mine = PointsOf(m.game, *side);
            const auto theirs = PointsOf(m.game, Other(*side));
            (mine > theirs ? out.wins : mine < theirs ? out.losses : out.draws) += 1;
        }
        // A player without a group leaves out.group empty rather than sending a blank group.
        if (const auto* group = world.GroupOf(p->id)) {
            GroupStatsModel g;
            g.title = group->title;
            g.badge = group->badge;
            out.group = g;
        }
        // Each category of the tables gets a row with both answer counts at 0, whatever the player
        // has played.
        for (const auto& c : world.tables.categories) out.details.push_back({{c.id, c.title, c.uniqueName}, 0, 0});
        return Ok(out);
    }

    LoopbackReply BuyRenameAbility(Call& call) {
        const std::int32_t price = world.tables.settings.renameCoins;
        // Having exactly the price is enough: with a price of 50, 50 coins buy one ability and
        // leave 0, while 49 are refused with nothing changed.
        if (call.player->coins < price) return Refused(ApiResultCode::InsufficientCoins, "سکه کافی نداری");
        call.player->coins -= price;
        call.player->renameAbilityCount += 1;
        call.changed = true;
        return Ok();
    }

    LoopbackReply GetMessages(Call& call) {
        std::vector<InboxApiOutput> out;
        // The player's own messages go in before the table rows, marked not public and without a
        // page; the order matters when dates tie, see the sort below.
        for (const auto& own : world.state.inbox)
            if (own.userId == call.player->id) out.push_back({own.createdDate, own.description, false, std::nullopt, own.title});
        for (const auto& row : world.tables.inbox) {
            InboxApiOutput m;
            // Dated back from now at each reading, so a row with hoursAgo 3 is three hours old
            // whenever the inbox is opened, however far the world's clock has moved.
            m.createdDate = world.Now() - std::chrono::hours(row.hoursAgo);
            m.title = row.title;
            m.description = row.description;
            m.isPublic = row.isPublic;
            // An empty address in the table becomes an absent pageUrl, not an empty string.
            if (!row.pageUrl.empty()) m.pageUrl = row.pageUrl;
            out.push_back(std::move(m));
        }
        // Stable, so messages of the same date keep the order they were added in: the player's own
        // first, then the table's.
        std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return b.createdDate < a.createdDate; });
        call.player->inboxUnseen = 0;
        call.changed = true;
        return Ok(out);
    }

    LoopbackReply ClaimDailyReward(Call& call) {
        // A reference to the player's own field, so the reset below is what marks the reward as
        // claimed; an empty value means there is nothing left to claim.
        auto& day = call.player->dailyRewardDay;
        if (!day) return Refused(ApiResultCode::RewardAlreadyClaimed, "جایزه امروز را گرفته‌ای");
        // Days count from 1 and the coin table from 0: day 3 pays dailyRewardCoins[2]. Day 0 wraps
        // to a huge index, which the next check refuses before the table is read.
        const auto index = static_cast<std::size_t>(*day - 1);
        // A day outside the table pays nothing and is not reset, so asking again gives the same
        // answer.
        if (*day < 1 || index >= world.tables.dailyRewardCoins.size())
            return Refused(ApiResultCode::NotFound, "زمان دریافت جایزه تموم شد");
        call.player->coins += world.tables.dailyRewardCoins[index];
        day.reset();
        call.changed = true;
        return Ok();
    }

    LoopbackReply GetReferralLinks(Call& call) {
        // The caller's id serves as the code in all three links, so they are the same at each call
        // and nothing needs to be kept.
        const std::string code = std::to_string(call.player->id);
        InviteCodeApiOutput out;
        out.myketLink = "https://myket.ir/app/palquin?ref=" + code;
        out.cafebazaarLink = "https://cafebazaar.ir/app/palquin?ref=" + code;
        out.directLink = "https://palquin.ir/invite/" + code;
        return Ok(out);
    }

    // The chat between the caller and "UserId", newest first as the server sends it.
    LoopbackReply GetChat(Call& call) {
        const auto other = call.QueryInt("UserId").value_or(0);
        // Seen reports are not applied as they arrive but here, before the copy below; otherwise
        // the reply would still show messages as unseen that the receiver has already reported.
        TakeSeenReports();
        std::vector<ChatApiOutput> out;
        for (auto it = privateChats.rbegin(); it != privateChats.rend(); ++it) {
            const auto& chat = it->chat;
            if ((chat.senderUserId == call.player->id && chat.receiverUserId == other) ||
                (chat.senderUserId == other && chat.receiverUserId == call.player->id))
                out.push_back(chat);
        }
        return Ok(out);
    }

    // "PrivateMessageWereSeen"(messageId) sent on the game hub by a message's receiver
    // marks it seen; a report of someone else's message, or of an unknown id, changes nothing.
    void TakeSeenReports() {
        // Goes through all recorded invocations at each call. Applying a report again changes
        // nothing, as it only sets seen to true.
        for (const auto& connection : world.game.Connections()) {
            if (!connection.owner) continue;
            for (const auto& invocation : connection.invocations) {
                if (invocation.target != "PrivateMessageWereSeen" || invocation.arguments.empty()) continue;
                const auto& argument = invocation.arguments.front();
                // An id that is not an integer is passed over, since get_int64 below needs one.
                if (!argument.is_int64()) continue;
                for (auto& m : privateChats)
                    if (m.id == argument.get_int64() && std::to_string(m.chat.receiverUserId) == *connection.owner)
                        m.chat.seen = true;
            }
        }
    }

    LoopbackReply SendMessage(Call& call) {
        auto body = call.Body<SendMessageRequestApiInput>();
        if (!body || !body->message || body->message->empty())
            return Refused(ApiResultCode::SendMessageFailed, "پیام خالی است");
        // The receiver's block counts, not the sender's. If 7 blocks 9, the pair is {7, 9}: 9
        // writing to 7 finds it and is refused, while 7 writing to 9 looks for {9, 7} and gets
        // through.
        if (blocks.count({body->userId, call.player->id}))
            return Refused(ApiResultCode::SendMessageFailed, "این کاربر تو را مسدود کرده");
        PrivateMessage m;
        m.id = nextMessageId_++;
        m.chat.createdDate = world.Now();
        m.chat.message = *body->message;
        m.chat.senderUserId = call.player->id;
        m.chat.receiverUserId = body->userId;
        m.chat.seen = false;
        // Pushed before the message is stored, because the push reads m and the line after it
        // moves m away.
        world.Push(call.after, HubName::Game, "PrivateMessageReceived", {m.chat.senderUserId, m.id, m.chat.message},
                   Audience::Player(m.chat.receiverUserId));
        privateChats.push_back(std::move(m));
        return Ok();
    }

    LoopbackReply GetBlockedUsers(Call& call) {
        std::vector<UserApiModel> out;
        // Looks a user up only for the caller's own pairs; a blocked id the world has no player
        // for is left out of the list.
        for (const auto& [blocker, blocked] : blocks)
            if (const auto* p = blocker == call.player->id ? world.FindPlayer(blocked) : nullptr) {
                // The online flag is always false here, and the group is filled in afterwards when
                // the player has one.
                UserApiModel u{p->avatar, p->displayName, std::nullopt, p->id, false, p->level, p->score};
                if (const auto* g = world.GroupOf(p->id)) u.group = UserGroupModel{g->badge, g->title};
                out.push_back(std::move(u));
            }
        return Ok(out);
    }

    LoopbackReply Block(Call& call) {
        auto body = call.Body<FriendBlockUnblockApiInput>();
        if (!body) return BadRequest("کاربر مشخص نیست");
        // The id is not checked against the known players. call.changed stays unset, as only this
        // area's own set changes and not the player.
        blocks.insert({call.player->id, body->userId});
        return Ok();
    }

    LoopbackReply Unblock(Call& call) {
        auto body = call.Body<FriendBlockUnblockApiInput>();
        if (!body) return BadRequest("کاربر مشخص نیست");
        // Removing a pair that is not there does nothing, so unblocking someone who was never
        // blocked also succeeds.
        blocks.erase({call.player->id, body->userId});
        return Ok();
    }

    LoopbackReply SetChatStatus(Call& call) {
        auto body = call.Body<EnableChatApiInput>();
        if (!body) return BadRequest("وضعیت مشخص نیست");
        return Ok();
    }

    // The profile is kept when its city is one the world knows, and comes back with the game data.
    LoopbackReply SetProfile(Call& call) {
        auto body = call.Body<SetProfileApiInput>();
        if (!body || !body->fullName || body->fullName->empty()) return BadRequest("مشخصات ناقص است");
        for (const auto& row : world.tables.cities)
            if (row.id == body->cityId) {
                // Written only after the name and city have passed, so a refused request leaves
                // the profile whole. An absent birthdate clears the stored one, and a displayName
                // in the body changes nothing.
                auto& p = *call.player;
                p.fullName = body->fullName;
                p.gender = static_cast<std::int32_t>(body->gender);
                p.birthdate = body->birthdate;
                p.cityId = body->cityId;
                call.changed = true;
                return Ok();
            }
        return BadRequest("شهر نامعتبر");
    }

    LoopbackReply GetCities(Call& call) {
        const auto province = call.QueryInt("Province");
        std::vector<LocationApiOutput> out;
        for (const auto& row : world.tables.cities)
            if (province && row.province == *province) out.push_back({row.title, row.id});
        return Ok(out);
    }

};

}  // namespace

// The class is local to this file, so other code can make one only through this function and sees
// it as a WorldArea.
std::unique_ptr<WorldArea> MakeAccountArea(WorldCore& world) { return std::make_unique<AccountArea>(world); }

}  // namespace Palquin::Testing::LocalServer
