// The small account areas of the local world: the inbox (reading it clears the unread
// count), the daily reward of the calendar day due (claimed once), the city lists and the
// player's invitation links, (empty) private chats and the push token.
#include "support/LocalServer/WorldImpl.h"

#include "WebApi/Models/Account/AccountModels.h"
#include "WebApi/Models/Client/ClientModels.h"
#include "WebApi/Models/Inbox/InboxModels.h"
#include "WebApi/Models/Locations/LocationModels.h"

namespace Palquin::Testing::LocalServer {

void LocalWorld::Impl::RegisterAccountExtras() {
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
    // Private chats are not kept: every chat is empty, nobody is blocked.
    Api("GET", "Users/GetChat", Access::SignedIn, [](Call&) { return Ok(std::vector<WebApi::Models::Account::ChatApiOutput>{}); });
    Api("GET", "Users/GetBlockedUsers", Access::SignedIn,
        [](Call&) { return Ok(std::vector<WebApi::Models::Account::UserApiModel>{}); });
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
