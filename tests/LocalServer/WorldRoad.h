#pragma once

// The local world in process, with the Web API road of the app pointed at it: the
// platform HTTP client polled by a virtual-time runtime, the request builder with a
// hook that adds the bearer token, and the clients of the areas the tests call.

#include "Core/Json/JsonService.h"
#include "Platform/SignalR/HubConnection.h"
#include "WebApi/AccountApi.h"
#include "WebApi/ClientApi.h"
#include "WebApi/GroupApi.h"
#include "WebApi/GameApi.h"
#include "WebApi/GameEventsApi.h"
#include "WebApi/Infrastructure/HttpRequest.h"
#include "WebApi/Infrastructure/Request.h"
#include "WebApi/DailyRewardsApi.h"
#include "WebApi/InboxApi.h"
#include "WebApi/LeagueApi.h"
#include "WebApi/LevelApi.h"
#include "WebApi/LocationsApi.h"
#include "WebApi/RealtimeInformativeGameApi.h"
#include "WebApi/RecordGameApi.h"
#include "WebApi/StartupApi.h"
#include "WebApi/VideoApi.h"
#include "WebApi/Infrastructure/WireFixture.h"
#include "support/LocalServer/LocalWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Palquin::Testing::LocalServer {

namespace Infra = WebApi::Infrastructure;

// Adds "Authorization: Bearer <token>" when a token is set, as the app's request hook does.
class BearerHook final : public Infra::IHttpPreprocessor {
public:
    std::string token;
    void Set(Infra::Request& request) override {
        if (!token.empty()) request.SetRequestHeader("Authorization", "Bearer " + token);
    }
};

// Hub messages and notices the client received, kept across the hub client's thread.
// Tests wait on it the way the app's dispatcher would be woken: by the arrival itself.
class Received {
public:
    void Add(std::string what) {
        {
            std::lock_guard lock(mutex_);
            items_.push_back(std::move(what));
        }
        arrived_.notify_all();
    }
    bool Has(const std::string& what) const {
        std::lock_guard lock(mutex_);
        return std::find(items_.begin(), items_.end(), what) != items_.end();
    }
    // Blocks until `what` arrived (true) or the limit passed.
    bool WaitFor(const std::string& what, std::chrono::milliseconds limit = std::chrono::seconds(5)) const {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, limit,
                                 [&] { return std::find(items_.begin(), items_.end(), what) != items_.end(); });
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        items_.clear();
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::vector<std::string> items_;
};

class WorldRoad : public RuntimeFixture {
protected:
    static LocalWorldOptions QuickOptions(std::optional<std::filesystem::path> state = std::nullopt) {
        LocalWorldOptions o;
        o.apiVersion = "2";
        o.botDelay = std::chrono::milliseconds(0);
        o.leaderboardTime = std::chrono::milliseconds(0);
        o.statePath = std::move(state);
        // These tests are of the world as palquin-local-server runs it: its own timeline
        // thread, awaited here by the arrival of what it pushes (Received::WaitFor).
        o.ownClock = true;
        return o;
    }

    void StartWorld(LocalWorldOptions options) {
        world.reset();
        world = std::make_unique<LocalWorld>(DefaultTables(), std::move(options));
        settings.hostAddress = world->BaseUrl();
    }

    template <typename M>
    Infra::HttpResponse<M> Send(const std::function<WebApi::Routine(WebApi::ApiCallback<M>)>& start) {
        std::optional<Infra::HttpResponse<M>> got;
        runner.Start(start([&](Infra::HttpResponse<M> r) { got = std::move(r); }));
        EXPECT_TRUE(RunUntil([&] { return got.has_value(); }, 2000)) << "no reply";
        return got.value_or(Infra::HttpResponse<M>{});
    }

    // The seeded player signs in with the fixed code; the hook then carries its token.
    WebApi::Models::Client::LoginApiOutput SignIn(const std::string& address = "player@palquin.test") {
        auto code = Send<WebApi::Models::Client::RequestLoginVerificationCodeApiOutput>(
            [&](auto done) { return clientApi.RequestLoginVerificationCodeByEmail(address, std::move(done)); });
        EXPECT_TRUE(code.isSucceeded) << code.errorMessage.value_or("");
        WebApi::Models::Client::LoginByVerificationCodeApiInput input;
        input.loginId = code.payload ? code.payload->loginId : 0;
        input.code = "12345";
        auto login = Send<WebApi::Models::Client::LoginApiOutput>(
            [&](auto done) { return clientApi.LoginByMobile(input, std::move(done)); });
        EXPECT_TRUE(login.isSucceeded) << login.errorMessage.value_or("");
        auto tokens = login.payload.value_or(WebApi::Models::Client::LoginApiOutput{});
        bearer.token = tokens.accessToken.value_or("");
        return tokens;
    }

    // Connects to one of the world's hubs as the signed-in player; `on` registers handlers.
    std::unique_ptr<Platform::SignalR::HubConnection> ConnectHub(
        const std::string& name, Received& received,
        const std::function<void(Platform::SignalR::HubConnection&)>& on = {}) {
        auto connection = Platform::SignalR::HubConnectionBuilder()
                              .WithUrl(world->BaseUrl() + "/signalr/" + name,
                                       [token = bearer.token](Platform::SignalR::HttpConnectionOptions& o) {
                                           o.accessTokenProvider = [token] { return std::optional(token); };
                                       })
                              .Build();
        if (on) on(*connection);
        connection->OnClosed([&received](const std::optional<std::string>&) { received.Add("closed"); });
        Start(*connection, received);
        EXPECT_TRUE(received.WaitFor("started")) << "the hub did not start";
        return connection;
    }

    std::unique_ptr<Platform::SignalR::HubConnection> ConnectGameHub(Received& received) {
        return ConnectHub("game", received, [&received](Platform::SignalR::HubConnection& c) {
            for (const char* target : {"GameUpdated", "FinishedRankedGameTimeForLoser", "FinishedRankedGameTimeForWinner"})
                c.On<std::int64_t>(target, [&received, target](std::int64_t id) {
                    received.Add(std::string(target) + " " + std::to_string(id));
                });
        });
    }

    // Reports "started" or "refused" when the start has finished.
    static void Start(Platform::SignalR::HubConnection& connection, Received& received) {
        connection.StartAsync([&received](const Platform::SignalR::HubStartOperation& op) {
            received.Add(op.succeeded() ? "started" : "refused");
        });
    }

    std::unique_ptr<LocalWorld> world = std::make_unique<LocalWorld>(DefaultTables(), QuickOptions());
    Platform::Http::HttpClient client;
    Platform::Engine::Subscription poll = runtime().AddFrameHook(
        Platform::Engine::FramePhase::Input, [this] { client.Poll(std::chrono::milliseconds(2)); });
    Infra::PlatformHttpTransport transport{client};
    BearerHook bearer;
    Infra::HttpRequest httpRequest{&bearer, transport};
    Infra::ServerSettings settings{"2", world->BaseUrl()};
    Infra::UrlService urls{settings};
    Infra::HttpResponseHandler responseHandler;
    Core::Json::JsonService json;
    MemoryPendingRows rows;
    Infra::PendingRequestService pending{httpRequest, rows, responseHandler};
    WebApi::StartupApi startup{httpRequest, urls, json, responseHandler};
    WebApi::LevelApi levels{httpRequest, urls, responseHandler};
    WebApi::ClientApi clientApi{httpRequest, urls, json, responseHandler, pending};
    WebApi::GameApi games{httpRequest, urls, json, responseHandler, pending};
    WebApi::GroupApi groups{httpRequest, urls, json, responseHandler, pending};
    WebApi::RealtimeInformativeGameApi realtime{httpRequest, urls, json, responseHandler, pending};
    WebApi::RecordGameApi records{httpRequest, urls, json, responseHandler, pending};
    WebApi::GameEventsApi events{httpRequest, urls, responseHandler, json};
    WebApi::VideoApi videos{httpRequest, urls, responseHandler, json};
    Platform::Engine::RoutineRunner runner;
};

}  // namespace Palquin::Testing::LocalServer
