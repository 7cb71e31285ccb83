#pragma once

// The group services on the real road: the group API over HTTP to the loopback
// server, the central preprocessor behind the response handler, and the real
// account service over a game-data snapshot the test builds by hand.

#include "Services/Account/AccountFixture.h"
#include "Services/Groups/JsonMessaging.h"
#include "Services/Startup/StartupFixture.h"

#include "Services/GroupEventsService.h"
#include "Services/GroupService.h"
#include "Services/AccountService.h"
#include "Services/MessagingService.h"
#include "Services/Infrastructure/ServiceLog.h"
#include "WebApi/GroupApi.h"
#include "WebApi/Infrastructure/PendingRequestService.h"

#include <memory>
#include <string>
#include <vector>

namespace Palquin::Testing {

// Collects the service log while it lives.
struct ServiceLogLines {
    std::vector<std::string> lines;
    Services::Infrastructure::ServiceLog::Sink previous = Services::Infrastructure::ServiceLog::SetSink(
        [this](Services::Infrastructure::ServiceLog::Level, std::string_view line) { lines.emplace_back(line); });
    ~ServiceLogLines() { Services::Infrastructure::ServiceLog::SetSink(std::move(previous)); }
};

class GroupsFixture : public StartupFixture {
protected:
    static constexpr std::int64_t Me = 77;

    WebApi::Infrastructure::HttpRequest slotBuilder{&hook, transport};
    MemoryPendingRows pendingRows;
    WebApi::Infrastructure::PendingRequestService slot{slotBuilder, pendingRows, responseHandler};
    WebApi::GroupApi groupApi{apiBuilder, urls, json, responseHandler, slot};
    // The real account and messaging services over the snapshot the test builds.
    ScratchFolder folder{"palquin-groups"};
    DeviceStorage storage{folder.path};
    Core::Security::CryptographyService crypto{TestCipherSettings()};
    WebApi::AccountApi accountApi{apiBuilder, urls, json, responseHandler, slot};
    Services::AccountService account{accountApi, crypto, serviceResponses, startup, reachability, tokens,
                                     storage.repository};
    UnusedShop shop;
    Services::Models::Messaging::StickerDatabase stickerTable;
    Services::MessagingService messaging{json, shop, account, stickerTable};
    Services::GroupEventsService groupEvents{json, messaging};
    Services::GroupService groups{groupApi, account, groupEvents, messaging, serviceResponses, reachability, startup};

    // The player: id 77, 1000 coins, level 5, score 420; group prices 300 and 40.
    void SetUp() override {
        StartupFixture::SetUp();
        auto gameData = std::make_shared<Services::Models::Startup::GameDataServiceOutput>();
        auto& me = *gameData->accountDetails;
        me.id = Me;
        me.coins(1000);
        me.level(5);
        me.experience(30);
        me.score(420);
        me.displayName(std::string("Sara"));
        me.avatarPartIds(std::string("1003-2005"));
        gameData->settings.creatingGroupCoins = 300;
        gameData->settings.donatingCoinAmount = 40;
        startup.gameData(gameData);
    }

    Services::Models::Startup::AccountDetailsServiceModel& Account() { return *account.data(); }

    // A group-data model: members are (id, role) pairs; `events` is inserted raw.
    static std::string GroupJson(std::int64_t id, const std::vector<std::pair<std::int64_t, int>>& members,
                                 const std::string& events = "[]", const std::string& title = "Owls") {
        std::string rows;
        for (const auto& [memberId, role] : members) {
            if (!rows.empty()) rows += ",";
            rows += R"({"avatar":"a)" + std::to_string(memberId) + R"(","displayName":"m)" + std::to_string(memberId) +
                    R"(","donate":1,"id":)" + std::to_string(memberId) + R"(,"level":2,"rank":3,"role":)" +
                    std::to_string(role) + R"(,"score":10})";
        }
        return R"({"badge":4,"events":)" + events + R"(,"id":)" + std::to_string(id) + R"(,"members":[)" + rows +
               R"(],"onlineMemberCount":2,"score":900,"title":")" + title + R"("})";
    }

    // Installs a current group through the group-data call.
    void HaveGroup(std::int64_t id, const std::vector<std::pair<std::int64_t, int>>& members,
                   const std::string& events = "[]") {
        server.Route("GET", ApiPath("Groups/GetGroupData"), LoopbackReply::Envelope(0, "", GroupJson(id, members, events)));
        auto r = Run<Services::Infrastructure::ServiceResponse<Services::Models::Groups::GroupPtr>>(
            [&](auto cb) { return groups.GetData(cb); });
        ASSERT_TRUE(r && r->isSucceeded);
        ASSERT_TRUE(groups.currentGroup());
    }
};

}  // namespace Palquin::Testing
