#pragma once

// The start-up and level services on the real road: API clients over HTTP to
// the loopback server, the central preprocessor behind the response handler,
// and a device clock the test moves by hand.

#include "Core/Json/JsonService.h"
#include "Domain/OAuthTokens.h"
#include "Services/Infrastructure/AppSettings.h"
#include "Services/Infrastructure/InternetReachabilityChecker.h"
#include "Services/Infrastructure/RequestPreprocessorService.h"
#include "Services/Infrastructure/ResponsePreprocessorService.h"
#include "Services/Infrastructure/ServerTime.h"
#include "Services/Infrastructure/ServiceResponseHandler.h"
#include "Services/Infrastructure/UserTokenService.h"
#include "Services/StartupService.h"
#include "WebApi/Infrastructure/HttpRequest.h"
#include "WebApi/LevelApi.h"
#include "WebApi/StartupApi.h"

#include "Services/DeviceStorage.h"
#include "WebApi/Infrastructure/WireFixture.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Palquin::Testing {

class MemoryTokenRows : public Services::Infrastructure::ITokenRecordStore {
public:
    std::vector<Domain::OAuthTokens> rows;
    Core::Persistent::StoreData::StoreResult<std::vector<Domain::OAuthTokens>> GetAll() override { return {rows, {}}; }
    Core::Persistent::StoreData::StoreStatus Insert(Domain::OAuthTokens& e) override {
        e.entityId = "t";
        rows.push_back(e);
        return {};
    }
    Core::Persistent::StoreData::StoreStatus Update(const Domain::OAuthTokens& e) override {
        rows.at(0) = e;
        return {};
    }
};

// Notes each response it sees in a shared order log, then lets the real one decide.
class RecordingPreprocessor : public Services::Infrastructure::IResponsePreprocessor {
public:
    RecordingPreprocessor(Services::Infrastructure::IResponsePreprocessor& inner, std::vector<std::string>& order)
        : inner_(inner), order_(order) {}
    bool Handle(Services::Infrastructure::ServiceResponse<>& r) override {
        order_.push_back("preprocessor");
        return inner_.Handle(r);
    }

private:
    Services::Infrastructure::IResponsePreprocessor& inner_;
    std::vector<std::string>& order_;
};

class StartupFixture : public WireFixture {
protected:
    using DateTime = Core::Utils::DateTime;

    std::vector<std::string> order;
    MemoryTokenRows tokenRows;
    Services::Infrastructure::UserTokenService tokens =
        Services::Infrastructure::UserTokenService::WithLegacyReader(tokenRows, {});
    Services::Infrastructure::RequestPreprocessorService hook =
        Services::Infrastructure::RequestPreprocessorService::WithDevice(tokens, settings,
                                                                          {false, "Pixel 7", "Android OS 14"});
    WebApi::Infrastructure::HttpRequest apiBuilder{&hook, transport};
    Core::Json::JsonService json;
    WebApi::StartupApi startupApi{apiBuilder, urls, json, responseHandler};
    WebApi::LevelApi levelApi{apiBuilder, urls, responseHandler};
    Services::Infrastructure::ResponsePreprocessorService responses{tokens};
    RecordingPreprocessor recording{responses, order};
    Services::Infrastructure::ServiceResponseHandler serviceResponses{recording};
    Services::Infrastructure::InternetReachabilityChecker reachability;
    Services::Infrastructure::AppSettings appSettings{{7, true, "Myket"}, {}};
    Services::StartupService startup{appSettings, reachability, serviceResponses, startupApi};

    // The device's local clock, in ticks; the server thread may move it.
    std::atomic<std::int64_t> deviceTicks{DateTime::FromParts(2026, 4, 2, 9, 0, 0).ticks()};
    Services::Infrastructure::ServerTime::DeviceClock previousClock;

    void SetUp() override {
        previousClock = Services::Infrastructure::ServerTime::SetDeviceClock(
            [this] { return DateTime(deviceTicks.load(), Core::Utils::DateTimeKind::Local); });
        Services::Infrastructure::ServerTime::differenceTicks(0);
        tokens.Set("tok-1", "ref-1", Services::Infrastructure::ServerTime::now(), 3600);
    }
    void TearDown() override {
        Services::Infrastructure::ServerTime::SetDeviceClock(std::move(previousClock));
        Services::Infrastructure::ServerTime::differenceTicks(0);
        WireFixture::TearDown();
    }

    template <typename T>
    std::optional<T> Run(auto&& start) {
        std::optional<T> out;
        runner.Start(start([&](const T& r) { out = r; }));
        EXPECT_TRUE(Await([&] { return out.has_value(); }));
        return out;
    }

    // A game-data model: `account` and `extra` are inserted raw (members with a
    // trailing comma); parts can be left out by name.
    static std::string GameDataJson(const std::string& account = "", const std::string& extra = "",
                                    const std::vector<std::string>& omit = {}) {
        auto has = [&](const std::string& name) {
            for (const auto& o : omit)
                if (o == name) return false;
            return true;
        };
        std::string j = "{" + extra;
        if (has("accountDetails"))
            j += R"("accountDetails":{)" + account +
                 R"("id":77,"coins":100,"displayName":"Ali","renameAbilityCount":2,"level":3},)";
        if (has("settings")) j += R"("settings":{"extraTimeCoins":30,"unlimitedTurnBasedGameHours":24},)";
        if (has("unSeenReportCount"))
            j += R"("unSeenReportCount":{"bug":1,"content":0,"contactUs":2,"payment":0,"suggestions":3},)";
        j += R"("levelsModifiedDate":"2026-03-01T10:00:00"})";
        return j;
    }
};

}  // namespace Palquin::Testing
