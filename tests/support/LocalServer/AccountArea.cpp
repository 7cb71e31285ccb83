// The small account areas of the local world: the inbox (reading it clears the unread
// count), the daily reward of the calendar day due (claimed once), the city lists and the
// player's invitation links, private chats (kept in memory; an empty message is refused)
// with blocks and the chat switch, the push token, renames, friends and a player's
// statistics.
#include "support/LocalServer/WorldImpl.h"

#include "WebApi/Models/Account/AccountModels.h"
#include "WebApi/Models/Client/ClientModels.h"
#include "WebApi/Models/Inbox/InboxModels.h"
#include "WebApi/Models/Locations/LocationModels.h"
#include "WebApi/Models/Shared/SharedShapes.h"
#include "WebApi/Models/Users/UserModels.h"

namespace Palquin::Testing::LocalServer {

void LocalWorld::Impl::RegisterAccountExtras() {
    // A rename spends a free rename; one more is bought for the settings' price.
    Api("POST", "Accounts/ChangeDisplayName", Access::SignedIn, [](Call& call) {
        auto body = call.Body<WebApi::Models::Account::DisplayNameApiInput>();
        const std::string name = body ? body->displayName.value_or("") : "";
        if (name.empty()) return BadRequest("نام خالی است");
        if (call.player->renameAbilityCount <= 0)
            return Refused(ApiResultCode::InsufficientCoins, "امکان تغییر نام نداری");
        call.player->displayName = name;
        call.player->renameAbilityCount -= 1;
        call.changed = true;
        return Ok();
    });
    // A friend is added one way, once; oneself and unknown users are refused.
    Api("POST", "Users/AddFriend", Access::SignedIn, [this](Call& call) {
        auto body = call.Body<WebApi::Models::Shared::UserReference>();
        const auto* other = body ? FindPlayer(body->userId) : nullptr;
        if (!other || other->id == call.player->id) return Refused(ApiResultCode::NotFound, "کاربر پیدا نشد");
        auto& friends = call.player->friends;
        if (std::find(friends.begin(), friends.end(), other->id) != friends.end())
            return Refused(ApiResultCode::AlreadyExists, "این کاربر در لیست دوستات هست");
        friends.push_back(other->id);
        call.changed = true;
        return Ok();
    });
    // A player's figures, the finished matches counted from the match list.
    Api("GET", "Users/GetStats", Access::SignedIn, [this](Call& call) {
        const auto id = call.QueryInt("userId");
        const auto* p = id ? FindPlayer(*id) : nullptr;
        if (!p) return Refused(ApiResultCode::NotFound, "کاربر پیدا نشد");
        WebApi::Models::Users::UserStatsApiOutput out;
        out.id = p->id;
        out.displayName = p->displayName;
        out.avatar = p->avatar;
        out.level = p->level;
        out.score = p->score;
        for (const auto& m : state.matches) {
            const auto side = SideOf(m.game, p->id);
            if (!side || !IsFinished(m.game)) continue;
            const auto mine = PointsOf(m.game, *side);
            const auto theirs = PointsOf(m.game, Other(*side));
            (mine > theirs ? out.wins : mine < theirs ? out.losses : out.draws) += 1;
        }
        if (const auto* group = GroupOf(p->id)) {
            WebApi::Models::Users::UserStatsApiOutput::GroupStatsModel g;
            g.title = group->title;
            g.badge = group->badge;
            out.group = g;
        }
        out.details.emplace();
        for (const auto& c : tables.categories) {
            WebApi::Models::Users::UserStatsApiOutput::StatsModel row;
            WebApi::Models::GroupGames::CategoryModel category;
            category.id = c.id;
            category.title = c.title;
            category.uniqueName = c.uniqueName;
            row.category = category;
            out.details->push_back(row);
        }
        return Ok(out);
    });
    Api("POST", "Shops/BuyRenameAbility", Access::SignedIn, [this](Call& call) {
        const std::int32_t price = tables.settings.renameCoins;
        if (call.player->coins < price) return Refused(ApiResultCode::InsufficientCoins, "سکه کافی نداری");
        call.player->coins -= price;
        call.player->renameAbilityCount += 1;
        call.changed = true;
        return Ok();
    });
    Api("GET", "Inboxes/GetMessages", Access::SignedIn, [this](Call& call) {
        std::vector<WebApi::Models::Inbox::InboxApiOutput> out;
        for (const auto& row : tables.inbox) {
            WebApi::Models::Inbox::InboxApiOutput m;
            m.createdDate = Now() - std::chrono::hours(row.hoursAgo);
            m.title = row.title;
            m.description = row.description;
            m.isPublic = row.isPublic;
            if (!row.pageUrl.empty()) m.pageUrl = row.pageUrl;
            out.push_back(std::move(m));
        }
        call.player->inboxUnseen = 0;
        call.changed = true;
        return Ok(out);
    });
    Api("POST", "Rewards/ClaimDailyReward", Access::SignedIn, [this](Call& call) {
        auto& day = call.player->dailyRewardDay;
        if (!day) return Refused(ApiResultCode::RewardAlreadyClaimed, "جایزه امروز را گرفته‌ای");
        const auto index = static_cast<std::size_t>(*day - 1);
        if (*day < 1 || index >= tables.dailyRewardCoins.size())
            return Refused(ApiResultCode::NotFound, "زمان دریافت جایزه تموم شد");
        call.player->coins += tables.dailyRewardCoins[index];
        day.reset();
        call.changed = true;
        return Ok();
    });
    Api("GET", "Accounts/GetReferralLinks", Access::SignedIn, [](Call& call) {
        const std::string code = std::to_string(call.player->id);
        WebApi::Models::Account::InviteCodeApiOutput out;
        out.myketLink = "https://myket.ir/app/palquin?ref=" + code;
        out.cafebazaarLink = "https://cafebazaar.ir/app/palquin?ref=" + code;
        out.directLink = "https://palquin.ir/invite/" + code;
        return Ok(out);
    });
    // The chat between the caller and "UserId", newest first as the server sends it.
    Api("GET", "Users/GetChat", Access::SignedIn, [this](Call& call) {
        const auto other = call.QueryInt("UserId").value_or(0);
        std::vector<WebApi::Models::Account::ChatApiOutput> out;
        for (auto it = privateChats.rbegin(); it != privateChats.rend(); ++it)
            if ((it->senderUserId == call.player->id && it->receiverUserId == other) ||
                (it->senderUserId == other && it->receiverUserId == call.player->id))
                out.push_back(*it);
        return Ok(out);
    });
    Api("POST", "Users/SendMessage", Access::SignedIn, [this](Call& call) {
        auto body = call.Body<WebApi::Models::Account::SendMessageRequestApiInput>();
        if (!body || !body->message || body->message->empty())
            return Refused(ApiResultCode::SendMessageFailed, "پیام خالی است");
        if (blocks.count({body->userId, call.player->id}))
            return Refused(ApiResultCode::SendMessageFailed, "این کاربر تو را مسدود کرده");
        WebApi::Models::Account::ChatApiOutput m;
        m.createdDate = Now();
        m.message = body->message;
        m.senderUserId = call.player->id;
        m.receiverUserId = body->userId;
        m.seen = false;
        privateChats.push_back(std::move(m));
        return Ok();
    });
    Api("GET", "Users/GetBlockedUsers", Access::SignedIn, [this](Call& call) {
        std::vector<WebApi::Models::Account::UserApiModel> out;
        for (const auto& [blocker, blocked] : blocks)
            if (blocker == call.player->id) {
                WebApi::Models::Account::UserApiModel u;
                u.id = blocked;
                out.push_back(std::move(u));
            }
        return Ok(out);
    });
    Api("POST", "Users/Block", Access::SignedIn, [this](Call& call) {
        auto body = call.Body<WebApi::Models::Account::FriendBlockUnblockApiInput>();
        if (!body) return BadRequest("کاربر مشخص نیست");
        blocks.insert({call.player->id, body->userId});
        return Ok();
    });
    Api("POST", "Users/Unblock", Access::SignedIn, [this](Call& call) {
        auto body = call.Body<WebApi::Models::Account::FriendBlockUnblockApiInput>();
        if (!body) return BadRequest("کاربر مشخص نیست");
        blocks.erase({call.player->id, body->userId});
        return Ok();
    });
    Api("POST", "Settings/SetChatStatus", Access::SignedIn, [](Call& call) {
        auto body = call.Body<WebApi::Models::Account::EnableChatApiInput>();
        if (!body) return BadRequest("وضعیت مشخص نیست");
        return Ok();
    });
    Api("POST", "Startup/SetNotificationToken", Access::SignedIn, [](Call& call) {
        auto body = call.Body<WebApi::Models::Client::NotificationTokenApiInput>();
        if (!body || !body->token || body->token->empty()) return BadRequest("توکن خالی است");
        call.player->notificationToken = *body->token;
        call.changed = true;
        return Ok();
    });
    Api("GET", "Locations/GetCities", Access::SignedIn, [this](Call& call) {
        const auto province = call.QueryInt("Province");
        std::vector<WebApi::Models::Locations::LocationApiOutput> out;
        for (const auto& row : tables.cities)
            if (province && row.province == *province) out.push_back({row.title, row.id});
        return Ok(out);
    });
}

}  // namespace Palquin::Testing::LocalServer
