// The hub base and the registry of hubs kept connected: the connection a hub
// builds, the shared connect attempt, the jittered back-off on virtual time,
// cancellation, and reconnects after a close with an error.

#include "Presentation/WebSocket/GameHub.h"
#include "Presentation/WebSocket/HubCloseHandler.h"

#include "HubFixture.h"
#include "Platform/Engine/Application.h"
#include "Platform/Http/HttpClient.h"
#include "Platform/Http/WebRequest.h"
#include "support/LocalServer/LocalWorld.h"
#include "support/LoopbackHub.h"
#include "support/LoopbackServer.h"

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace Palquin::Presentation::WebSocket;
using Palquin::Platform::Engine::LogType;
using Palquin::Testing::FixedRandom;

namespace {

class HubTest : public Palquin::Testing::HubFixture {
protected:
    GameHub hub{settings, *dispatcher, tokens};
    std::vector<bool> connects;  // initialConnect of each onConnect
    Palquin::Platform::Engine::Subscription connectSubscription =
        hub.onConnect.Subscribe([this](IHub&, bool initial) { connects.push_back(initial); });

    std::size_t Sockets() const { return server.Sockets().size(); }
    std::size_t LogCount(const std::string& line, LogType type = LogType::Warning) const {
        auto lines = Logs(type);
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
    }
    bool Connected() const {
        return hub.connection() &&
               hub.connection()->state() == Palquin::Platform::SignalR::HubConnectionState::Connected;
    }
};

}  // namespace

TEST_F(HubTest, TheGameHubSendsTheTokenAndTheDeviceIdentifierToItsUrl) {
    Palquin::Platform::Engine::Application::state().deviceUniqueIdentifier = "device-7";
    Palquin::Testing::LoopbackServer loopback;
    Palquin::Testing::LoopbackHub gameEndpoint(loopback, "/signalr/game");
    settings.hostAddress = loopback.BaseUrl();
    EXPECT_EQ(hub.CreateUrl("game"), loopback.BaseUrl() + "/signalr/game");
    hub.Initialize();
    auto op = hub.Connect();
    ASSERT_TRUE(Pump([&] { return op->isDone(); }));
    EXPECT_TRUE(op->connected());
    ASSERT_TRUE(gameEndpoint.WaitForHandshakes(1));
    auto seen = gameEndpoint.Connections().at(0);
    EXPECT_EQ(seen.accessToken, "token-1");
    EXPECT_EQ(seen.uniqueId, "device-7");

    // A refreshed token is used from the next connect on.
    tokens.token = "token-2";
    auto stop = hub.Disconnect();
    ASSERT_TRUE(Pump([&] { return stop->isDone(); }));
    op = hub.Connect();
    ASSERT_TRUE(Pump([&] { return op->isDone(); }));
    ASSERT_TRUE(gameEndpoint.WaitForHandshakes(2));
    EXPECT_EQ(gameEndpoint.Connections().at(1).accessToken, "token-2");
    Settle();
    EXPECT_EQ(connects, (std::vector<bool>{true, false})) << "only the first connect of the hub's life is initial";
}

TEST_F(HubTest, ConcurrentConnectsShareOneAttempt) {
    Plug(hub);
    CancellationSource cancelled;
    cancelled.Cancel();
    auto first = hub.Connect();
    auto second = hub.Connect(cancelled.token());
    EXPECT_EQ(first, second) << "a joining caller's token has no effect";
    ASSERT_TRUE(Pump([&] { return first->isDone(); }));
    Settle();
    EXPECT_TRUE(first->connected());
    EXPECT_EQ(Sockets(), 1u);
    EXPECT_EQ(connects, std::vector<bool>{true});

    auto again = hub.Connect();
    ASSERT_TRUE(Pump([&] { return again->isDone(); }));
    Settle();
    EXPECT_FALSE(again->connected()) << "a connected hub is not started again";
    EXPECT_EQ(connects, std::vector<bool>{true});
}

TEST_F(HubTest, RetryDelaysDoubleUpToTheCapTimesAFactorInTheUpperHalf) {
    struct Case {
        int attempt;
        double base;
    };
    const Case cases[] = {{0, 1000}, {1, 2000}, {2, 4000}, {3, 8000}, {4, 16000}, {5, 30000}, {7, 30000}, {40, 30000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attempt);
        Hub::SetRandomSource(std::make_shared<FixedRandom>(0));
        EXPECT_DOUBLE_EQ(Hub::GetRetryDelay(c.attempt), c.base * 0.5);
        Hub::SetRandomSource(std::make_shared<FixedRandom>(0xFFFFFFFFu));
        double top = Hub::GetRetryDelay(c.attempt);
        EXPECT_LT(top, c.base);
        EXPECT_GT(top, c.base * 0.9999);
    }
    Hub::SetRandomSource(std::make_shared<Palquin::Platform::Engine::RandomSource>(7));
    for (int i = 0; i < 200; ++i) {
        double d = Hub::GetRetryDelay(3);
        ASSERT_GE(d, 4000);
        ASSERT_LT(d, 8000);
    }
}

TEST_F(HubTest, AFailedStartIsRetriedAfterItsDelayOnVirtualTime) {
    Hub::SetRandomSource(std::make_shared<FixedRandom>(0));  // delays 500 ms, then 1000 ms
    Plug(hub);
    server.FailNextOpen("refused");
    auto op = hub.Connect();
    ASSERT_TRUE(Pump([&] { return hub.failedStarts() == 1; }));
    server.FailNextOpen("refused again");
    RunFor(0.45);
    EXPECT_EQ(Sockets(), 1u) << "no second start before the first delay ran out";
    RunFor(0.1);
    ASSERT_TRUE(Pump([&] { return hub.failedStarts() == 2; }));
    EXPECT_EQ(Sockets(), 2u);
    RunFor(0.95);
    EXPECT_EQ(Sockets(), 2u);
    RunFor(0.1);
    ASSERT_TRUE(Pump([&] { return op->isDone(); }));
    EXPECT_TRUE(op->connected());
    EXPECT_EQ(Sockets(), 3u);
    EXPECT_TRUE(Logs(LogType::Error).empty()) << "failed starts are not errors";
}

TEST_F(HubTest, ACancelledTokenOrADisconnectEndsTheAttempt) {
    for (bool byDisconnect : {false, true}) {
        SCOPED_TRACE(byDisconnect ? "Disconnect" : "token");
        Hub::SetRandomSource(std::make_shared<FixedRandom>(0));
        GameHub local(settings, *dispatcher, tokens);
        local.transportFactory = server.Transport();
        local.Initialize();
        CancellationSource source;
        const auto before = Sockets();
        server.FailNextOpen("refused");
        auto op = local.Connect(source.token());
        ASSERT_TRUE(Pump([&] { return local.failedStarts() == 1; }));
        if (byDisconnect) (void)local.Disconnect();
        else source.Cancel();
        RunFor(3);
        EXPECT_TRUE(op->isDone());
        EXPECT_TRUE(op->cancelled());
        EXPECT_EQ(Sockets(), before + 1) << "no start after the cancel";
    }
}

TEST_F(HubTest, AnAbnormalCloseOfARegisteredHubStartsExactlyOneReconnect) {
    HubCloseHandler handler;
    Plug(hub);
    handler.Add(hub);
    handler.Add(hub);
    EXPECT_EQ(LogCount("game Added!!!"), 1u);
    auto op = hub.Connect();
    ASSERT_TRUE(Pump([&] { return op->isDone(); }));

    ASSERT_TRUE(server.Lose());
    ASSERT_TRUE(Pump([&] { return connects.size() == 2; }));
    Settle();
    EXPECT_EQ(connects, (std::vector<bool>{true, false}));
    EXPECT_EQ(Sockets(), 2u);
    EXPECT_FALSE(handler.IsReconnecting(hub));

    // A clean close, asked for by the client, starts nothing.
    auto stop = hub.Disconnect();
    ASSERT_TRUE(Pump([&] { return stop->isDone(); }));
    Settle();
    RunFor(2);
    Settle();
    EXPECT_EQ(Sockets(), 2u);
    EXPECT_EQ(connects.size(), 2u);
    EXPECT_EQ(LogCount("SignalR closed, error: "), 1u) << "the clean close is logged without an error";
}

TEST_F(HubTest, RemovingAHubEndsItsReconnectSilentlyAndLaterClosesStartNothing) {
    Hub::SetRandomSource(std::make_shared<FixedRandom>(0));
    HubCloseHandler handler;
    Plug(hub);
    handler.Add(hub);
    auto op = hub.Connect();
    ASSERT_TRUE(Pump([&] { return op->isDone(); }));

    server.FailNextOpen("refused");
    ASSERT_TRUE(server.Lose());
    ASSERT_TRUE(Pump([&] { return hub.failedStarts() == 1; }));
    EXPECT_TRUE(handler.IsReconnecting(hub));
    // A second close with an error while the reconnect runs starts nothing new.
    hub.onClose.Raise(hub, std::string("again"));
    EXPECT_EQ(Sockets(), 2u);

    handler.Remove(hub);
    EXPECT_EQ(LogCount("game Closed!!!"), 1u);
    RunFor(2);
    Settle();
    EXPECT_EQ(Sockets(), 2u) << "the wait ended with the removal";
    EXPECT_TRUE(Logs(LogType::Error).empty());
    EXPECT_TRUE(Logs(LogType::Exception).empty());
    handler.Remove(hub);
    EXPECT_EQ(LogCount("game Closed!!!"), 1u) << "removing an unregistered hub writes nothing";

    op = hub.Connect();
    ASSERT_TRUE(Pump([&] { return op->isDone(); }));
    ASSERT_TRUE(server.Lose());
    Settle();
    RunFor(2);
    Settle();
    EXPECT_EQ(Sockets(), 3u) << "an unregistered hub is not reconnected";
}

namespace {

// One signed-in call of the Web API, sent and read to its end; the reply's JSON.
boost::json::object PostToWorld(Palquin::Platform::Http::HttpClient& client, const std::string& url,
                                const std::string& body) {
    auto request = Palquin::Platform::Http::WebRequest::Post(url, body);
    request->SetRequestHeader("Content-Type", "application/json; charset=UTF-8");
    request->SetDownloadBuffer(true);
    auto sent = client.Send(request);
    for (int i = 0; i < 5000 && !sent->isDone(); ++i) client.Poll(std::chrono::milliseconds(1));
    EXPECT_TRUE(sent->isDone());
    boost::system::error_code error;
    auto value = boost::json::parse(sent->downloadedData(), error);
    return !error && value.is_object() ? value.as_object() : boost::json::object{};
}

}  // namespace

// The local world refuses a hub start whose token is no longer good, as the real server
// does: the hub keeps retrying on its back-off, and the first start after the token
// service holds a fresh token (as after a refresh) connects as that player.
TEST_F(HubTest, AStaleTokenIsRefusedWith401AndTheNextStartWithAFreshOneConnects) {
    Hub::SetRandomSource(std::make_shared<FixedRandom>(0));  // delays 500 ms, then 1000 ms
    Palquin::Testing::LocalServer::LocalWorldOptions options;
    options.botDelay = std::chrono::milliseconds(0);
    Palquin::Testing::LocalServer::LocalWorld world(Palquin::Testing::LocalServer::DefaultTables(), options);
    settings.hostAddress = world.BaseUrl();
    tokens.token = "stale";
    hub.Initialize();
    auto op = hub.Connect();
    ASSERT_TRUE(Pump([&] { return hub.failedStarts() == 1; }));
    EXPECT_TRUE(world.gameHub().Connections().empty());
    ASSERT_EQ(world.gameHub().NegotiateRequests().size(), 1u);
    EXPECT_EQ(world.gameHub().NegotiateRequests().front().Header("Authorization"), "Bearer stale");
    EXPECT_FALSE(op->isDone()) << "a refused start is retried, not given up";

    Palquin::Platform::Http::HttpClient client;
    const std::string api = world.BaseUrl() + "/api/v" + world.apiVersion() + "/";
    auto code = PostToWorld(client, api + "Auth/GetMobileLoginCode", R"({"mobile":"player@palquin.test"})");
    const auto loginId = code["model"].as_object()["loginId"].as_int64();
    auto login = PostToWorld(client, api + "Auth/LoginByMobile",
                             R"({"loginId":)" + std::to_string(loginId) + R"(,"code":"12345"})");
    tokens.token = std::string(login["model"].as_object()["accessToken"].as_string());

    RunFor(0.55);
    ASSERT_TRUE(Pump([&] { return op->isDone(); }));
    EXPECT_TRUE(op->connected());
    ASSERT_EQ(world.gameHub().Connections().size(), 1u);
    EXPECT_EQ(world.gameHub().Connections().front().owner, std::to_string(world.mainPlayerId()));
}
