#pragma once

// The group services on the real road: the group API over HTTP to the loopback
// server, the central preprocessor behind the response handler, and account
// data held in a game-data snapshot the test builds by hand.

#include "Services/Startup/StartupFixture.h"

#include "Services/GroupEventsService.h"
#include "Services/GroupService.h"
#include "Services/IAccountService.h"
#include "Services/IMessagingService.h"
#include "Services/Infrastructure/ServiceLog.h"
#include "WebApi/GroupApi.h"
#include "WebApi/Infrastructure/PendingRequestService.h"

#include <memory>
#include <string>
#include <vector>

namespace Palquin::Testing {

// The account of the game-data snapshot, as the account service reads it.
class SnapshotAccount : public Services::IAccountService {
public:
    explicit SnapshotAccount(Services::IStartupService& startup) : startup_(startup) {}
    Services::Models::Startup::AccountDetailsServiceModel* data() const override {
        const auto& gameData = startup_.gameData();
        return gameData ? gameData->accountDetails.get() : nullptr;
    }
    std::int64_t userId() const override { return data() ? data()->id : 0; }

private:
    Services::IStartupService& startup_;
};

// The envelope as the JSON service writes and reads it.
class JsonMessaging : public Services::IMessagingService {
public:
    explicit JsonMessaging(const Core::Json::IJsonService& json) : json_(json) {}
    std::string Encode(const Services::Models::Messaging::MessageModel& message) const override {
        return json_.Serialize(message);
    }
    Services::Models::Messaging::MessageModel Decode(std::string_view message) const override {
        return json_.Deserialize<Services::Models::Messaging::MessageModel>(message).value_or(
            Services::Models::Messaging::MessageModel{});
    }

private:
    const Core::Json::IJsonService& json_;
};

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
    SnapshotAccount account{startup};
    JsonMessaging messaging{json};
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
