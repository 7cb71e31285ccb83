#include "Platform/SignalR/HubConnection.h"

#include "HubCallQueue.h"
#include "support/LoopbackHub.h"
#include "support/LoopbackServer.h"

#include <boost/json/serialize.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Palquin::Platform::SignalR {
namespace {

using Testing::LoopbackHub;
using Testing::LoopbackServer;
using namespace std::chrono_literals;
using ::testing::HasSubstr;

constexpr auto Limit = 5s;

// Things that happen on the connection's thread, collected for the test thread.
class Events {
public:
    void Add(std::string what) {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(what));
        threads_.push_back(std::this_thread::get_id());
        changed_.notify_all();
    }
    bool WaitFor(std::size_t count, std::chrono::milliseconds limit = Limit) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return items_.size() >= count; });
    }
    std::vector<std::string> items() const {
        std::lock_guard lock(mutex_);
        return items_;
    }
    std::vector<std::thread::id> threads() const {
        std::lock_guard lock(mutex_);
        return threads_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> items_;
    std::vector<std::thread::id> threads_;
};

class HubConnectionTest : public ::testing::Test {
protected:
    std::unique_ptr<HubConnection> Make(std::function<void(HttpConnectionOptions&)> configure = {},
                                        HubConnectionTimings timings = {}) {
        auto connection = HubConnectionBuilder()
                              .WithUrl(hub.Url(), HttpTransportType::WebSockets,
                                       [&](HttpConnectionOptions& options) {
                                           options.accessTokenProvider = [this]() -> std::optional<std::string> {
                                               tokenThreads.Add("token");
                                               return "token-" + std::to_string(++tokenCalls);
                                           };
                                           if (configure) configure(options);
                                       })
                              .AddJsonProtocol()
                              .WithTimings(timings)
                              .WithLogger([this](HubLogLevel, const std::string& message) { logs.Add(message); })
                              .Build();
        connection->OnClosed([this](const std::optional<std::string>& error) {
            closed.Add(error ? "error: " + *error : "clean");
        });
        return connection;
    }

    // Starts and waits for the result; true when it succeeded.
    bool Start(HubConnection& connection, std::string* error = nullptr) {
        Events done;
        auto operation = connection.StartAsync([&](const HubStartOperation&) { done.Add("done"); });
        if (!done.WaitFor(1)) return false;
        EXPECT_TRUE(operation->isDone());
        if (error) *error = operation->error();
        return operation->succeeded();
    }

    static bool WaitUntil(const std::function<bool()>& predicate, std::chrono::milliseconds limit = Limit) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (!predicate()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    bool Stop(HubConnection& connection) {
        auto operation = connection.StopAsync();
        return WaitUntil([&] { return operation->isDone(); });
    }

    bool LogsContain(const std::string& text) const {
        for (const auto& line : logs.items())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    LoopbackServer server;
    LoopbackHub hub{server, "/signalr/game"};
    std::atomic<int> tokenCalls{0};
    Events tokenThreads;
    Events logs;
    Events closed;
};

TEST_F(HubConnectionTest, StartNegotiatesUpgradesAndShakesHands) {
    auto connection = Make([](HttpConnectionOptions& options) { options.headers = {{"UniqueId", "device-7"}}; });
    EXPECT_EQ(connection->state(), HubConnectionState::Disconnected);
    ASSERT_TRUE(Start(*connection));
    EXPECT_EQ(connection->state(), HubConnectionState::Connected);
    EXPECT_EQ(connection->connectionId(), "conn-1");

    auto negotiations = hub.NegotiateRequests();
    ASSERT_EQ(negotiations.size(), 1u);
    EXPECT_EQ(negotiations[0].method, "POST");
    EXPECT_EQ(negotiations[0].query, "negotiateVersion=1");
    EXPECT_EQ(negotiations[0].Header("Authorization"), "Bearer token-1");
    EXPECT_EQ(negotiations[0].Header("UniqueId"), "device-7");

    ASSERT_TRUE(hub.WaitForHandshakes(1));
    auto seen = hub.Connections().at(0);
    EXPECT_EQ(seen.id, "token-1");  // the connection token, not the id
    EXPECT_EQ(seen.accessToken, "token-1");
    EXPECT_EQ(seen.authorization, "Bearer token-1");
    EXPECT_EQ(seen.uniqueId, "device-7");
    ASSERT_TRUE(seen.handshake);
    EXPECT_EQ(seen.handshake->protocol, "json");
    EXPECT_EQ(seen.handshake->version, 1);
}

TEST_F(HubConnectionTest, TokenProviderIsAskedAtEveryStartOffTheCallersThread) {
    auto connection = Make();
    ASSERT_TRUE(Start(*connection));
    ASSERT_TRUE(Stop(*connection));
    ASSERT_TRUE(Start(*connection));
    ASSERT_TRUE(hub.WaitForHandshakes(2));

    EXPECT_EQ(tokenCalls.load(), 2);
    auto seen = hub.Connections();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].accessToken, "token-1");
    EXPECT_EQ(seen[1].accessToken, "token-2");
    EXPECT_EQ(hub.NegotiateRequests().at(1).Header("Authorization"), "Bearer token-2");
    for (auto id : tokenThreads.threads()) EXPECT_NE(id, std::this_thread::get_id());
}

TEST_F(HubConnectionTest, SkippingNegotiationConnectsTheSocketAtOnce) {
    auto connection = Make([](HttpConnectionOptions& options) { options.skipNegotiation = true; });
    ASSERT_TRUE(Start(*connection));
    ASSERT_TRUE(hub.WaitForHandshakes(1));
    EXPECT_TRUE(hub.NegotiateRequests().empty());
    auto seen = hub.Connections().at(0);
    EXPECT_FALSE(seen.id);
    EXPECT_EQ(seen.accessToken, "token-1");
    EXPECT_EQ(connection->connectionId(), std::nullopt);
}

TEST_F(HubConnectionTest, FailedStartsReportWhyAndLeaveTheConnectionReusable) {
    struct Case {
        const char* name;
        std::function<void()> script;
        std::string error;
    };
    const Case cases[] = {
        {"negotiate refused", [&] { hub.RefuseNextStarts(1, 503); }, "HTTP 503"},
        {"negotiate error", [&] { hub.SetNegotiateBody(R"({"error":"This connection is not allowed."})"); },
         "This connection is not allowed."},
        {"no WebSockets offered",
         [&] { hub.SetNegotiateBody(R"({"connectionId":"c","negotiateVersion":0,"availableTransports":[]})"); },
         "WebSockets"},
        {"handshake refused", [&] { hub.SetHandshakeError("Requested protocol 'json' is not available."); },
         "Requested protocol 'json' is not available."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.script();
        auto connection = Make();
        std::string error;
        EXPECT_FALSE(Start(*connection, &error));
        EXPECT_THAT(error, HasSubstr(c.error));
        EXPECT_EQ(connection->state(), HubConnectionState::Disconnected);
        hub.SetNegotiateBody(std::nullopt);
        hub.SetHandshakeError(std::nullopt);
        EXPECT_TRUE(Start(*connection)) << "the next start works";
    }
    EXPECT_TRUE(closed.items().empty()) << "a start that failed is no connection that closed";
}

TEST_F(HubConnectionTest, RefusedStartsFailUntilTheHubTakesThemAgain) {
    hub.RefuseNextStarts(2);
    auto connection = Make();
    EXPECT_FALSE(Start(*connection));
    EXPECT_FALSE(Start(*connection));
    EXPECT_TRUE(Start(*connection));
    EXPECT_EQ(tokenCalls.load(), 3);
}

TEST_F(HubConnectionTest, NegotiateRedirectIsFollowedWithItsToken) {
    LoopbackHub target(server, "/elsewhere/game");
    hub.SetNegotiateBody(R"({"url":")" + target.Url() + R"(","accessToken":"redirected"})");
    auto connection = Make();
    ASSERT_TRUE(Start(*connection));
    ASSERT_TRUE(target.WaitForHandshakes(1));
    EXPECT_EQ(target.NegotiateRequests().at(0).Header("Authorization"), "Bearer redirected");
    EXPECT_EQ(target.Connections().at(0).accessToken, "redirected");
    EXPECT_TRUE(hub.Connections().empty());
}

TEST_F(HubConnectionTest, ARedirectToAnotherHostWithoutATokenGetsNoToken) {
    LoopbackServer otherServer;
    LoopbackHub target(otherServer, "/game");
    hub.SetNegotiateBody(R"({"url":")" + target.Url() + R"("})");
    auto connection = Make();
    ASSERT_TRUE(Start(*connection));
    ASSERT_TRUE(target.WaitForHandshakes(1));
    EXPECT_EQ(hub.NegotiateRequests().at(0).Header("Authorization"), "Bearer token-1");
    EXPECT_FALSE(target.NegotiateRequests().at(0).HasHeader("Authorization"));
    EXPECT_FALSE(target.Connections().at(0).accessToken.has_value());
}

TEST_F(HubConnectionTest, StartWhileConnectedFailsAndChangesNothing) {
    auto connection = Make();
    ASSERT_TRUE(Start(*connection));
    std::string error;
    EXPECT_FALSE(Start(*connection, &error));
    EXPECT_THAT(error, HasSubstr("Connected"));
    EXPECT_EQ(connection->state(), HubConnectionState::Connected);
    EXPECT_EQ(hub.Connections().size(), 1u);
}

TEST_F(HubConnectionTest, AStartCanBeCancelledOrStopped) {
    hub.SetHandshakeSilent(true);
    {
        auto connection = Make();
        Events done;
        auto operation = connection->StartAsync([&](const HubStartOperation&) { done.Add("done"); });
        ASSERT_TRUE(WaitUntil([&] { return !hub.Connections().empty(); }));
        EXPECT_EQ(connection->state(), HubConnectionState::Connecting);
        operation->Cancel();
        ASSERT_TRUE(done.WaitFor(1));
        EXPECT_TRUE(operation->cancelled());
        EXPECT_FALSE(operation->succeeded());
        EXPECT_EQ(connection->state(), HubConnectionState::Disconnected);
        operation->Cancel();  // too late: nothing happens
    }
    {
        // Stop during a start abandons it.
        auto connection = Make();
        Events done;
        auto operation = connection->StartAsync([&](const HubStartOperation&) { done.Add("done"); });
        ASSERT_TRUE(WaitUntil([&] { return hub.Connections().size() >= 2; }));
        ASSERT_TRUE(Stop(*connection));
        ASSERT_TRUE(done.WaitFor(1));
        EXPECT_FALSE(operation->succeeded());
        EXPECT_EQ(connection->state(), HubConnectionState::Disconnected);
    }
    EXPECT_TRUE(closed.items().empty());
}

TEST_F(HubConnectionTest, HandlersGetTypedArguments) {
    auto connection = Make();
    Events got;
    connection->On<std::int64_t, std::string>("GameMessage", [&](std::int64_t gameId, std::string text) {
        got.Add("GameMessage " + std::to_string(gameId) + " " + text);
    });
    connection->On<std::int32_t, std::int32_t, std::optional<std::int32_t>>(
        "RealtimeMiniGameFinished", [&](std::int32_t score, std::int32_t experience, std::optional<std::int32_t> coins) {
            got.Add("Finished " + std::to_string(score) + " " + std::to_string(experience) + " " +
                    (coins ? std::to_string(*coins) : "none"));
        });
    connection->On<>("JoinedTheGroup", [&] { got.Add("JoinedTheGroup"); });
    connection->OnRaw("UserUpdated", [&](const boost::json::array& arguments) {
        got.Add("UserUpdated " + boost::json::serialize(arguments));
    });
    ASSERT_TRUE(Start(*connection));

    hub.Push("GameMessage", {std::int64_t{9007199254740993}, "\u0633\u0644\u0627\u0645"});
    hub.Push("RealtimeMiniGameFinished", {10, 20, nullptr});
    hub.Push("RealtimeMiniGameFinished", {10, 20, 30});
    hub.Push("JoinedTheGroup", {});
    hub.Push("UserUpdated", {boost::json::object{{"coins", 5}}});
    ASSERT_TRUE(got.WaitFor(5));
    EXPECT_THAT(got.items(), ::testing::ElementsAre("GameMessage 9007199254740993 \u0633\u0644\u0627\u0645",
                                                    "Finished 10 20 none", "Finished 10 20 30", "JoinedTheGroup",
                                                    R"(UserUpdated [{"coins":5}])"));
}

TEST_F(HubConnectionTest, InvocationsThatDoNotFitAreDroppedAndTheNextIsDelivered) {
    auto connection = Make();
    Events got;
    connection->On<std::int64_t>("GameUpdated", [&](std::int64_t id) { got.Add(std::to_string(id)); });
    connection->On<std::int32_t>("Throws", [](std::int32_t) { throw std::runtime_error("handler fault"); });
    ASSERT_TRUE(Start(*connection));

    struct Case {
        const char* name;
        std::string frame;
        std::string logged;
    };
    const Case cases[] = {
        {"wrong kind", WriteInvocation("GameUpdated", {"seven"}), "argument 1 does not decode"},
        {"too many", WriteInvocation("GameUpdated", {1, 2}), "has 2 arguments"},
        {"too few", WriteInvocation("GameUpdated", {}), "has 0 arguments"},
        {"out of range", WriteInvocation("GameUpdated", {1e300}), "does not decode"},
        {"unknown method", WriteInvocation("NoSuchMethod", {1}), ""},
        {"unknown message type", std::string(R"({"type":99})") + RecordSeparator, ""},
        {"handler throws", WriteInvocation("Throws", {1}), "handler fault"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_TRUE(hub.SendFrame(cases[i].frame));
        hub.Push("GameUpdated", {static_cast<std::int64_t>(i)});
        ASSERT_TRUE(got.WaitFor(i + 1));
        EXPECT_EQ(got.items().back(), std::to_string(i));
        if (!cases[i].logged.empty()) {
            EXPECT_TRUE(LogsContain(cases[i].logged));
        }
    }
    EXPECT_EQ(got.items().size(), std::size(cases));
    EXPECT_EQ(connection->state(), HubConnectionState::Connected);
}

TEST_F(HubConnectionTest, SeveralRecordsInOneMessageAndOneMessageOverSeveralFrames) {
    auto connection = Make();
    Events got;
    connection->On<std::int32_t>("N", [&](std::int32_t n) { got.Add(std::to_string(n)); });
    ASSERT_TRUE(Start(*connection));

    hub.SendFrame(WriteInvocation("N", {1}) + WritePing() + WriteInvocation("N", {2}) + WriteInvocation("N", {3}));
    auto split = WriteInvocation("N", {4}) + WriteInvocation("N", {5});
    hub.SendFragments({split.substr(0, 7), split.substr(7, 9), split.substr(16)});
    ASSERT_TRUE(got.WaitFor(5));
    EXPECT_THAT(got.items(), ::testing::ElementsAre("1", "2", "3", "4", "5"));
}

TEST_F(HubConnectionTest, AMessageThatEndsInsideARecordClosesTheConnection) {
    auto connection = Make();
    Events got;
    connection->On<std::int32_t>("N", [&](std::int32_t n) { got.Add(std::to_string(n)); });
    ASSERT_TRUE(Start(*connection));
    auto record = WriteInvocation("N", {1});
    hub.SendFrame(record.substr(0, 7));
    hub.SendFrame(record.substr(7));
    ASSERT_TRUE(closed.WaitFor(1));
    EXPECT_EQ(closed.items().at(0), "error: Message is incomplete.");
    EXPECT_TRUE(got.items().empty()) << "the pieces are not joined";
    EXPECT_TRUE(hub.WaitForAllClosed());
}

TEST_F(HubConnectionTest, SendsAreInvocationsWithoutAnId) {
    auto connection = Make();
    ASSERT_TRUE(Start(*connection));
    connection->Send("PrivateMessageWereSeen", std::int64_t{9007199254740993});
    connection->Send("Answer", std::int64_t{12}, std::int32_t{3}, true);
    connection->Send("Say", "\u0633\u0644\u0627\u0645", std::string("x"), std::optional<std::int32_t>());
    ASSERT_TRUE(hub.WaitForInvocations(3));
    auto invocations = hub.Invocations();
    EXPECT_EQ(invocations[0].target, "PrivateMessageWereSeen");
    EXPECT_EQ(boost::json::serialize(invocations[0].arguments), "[9007199254740993]");
    EXPECT_FALSE(invocations[0].invocationId);
    EXPECT_EQ(invocations[1].target, "Answer");
    EXPECT_EQ(boost::json::serialize(invocations[1].arguments), "[12,3,true]");
    EXPECT_EQ(boost::json::serialize(invocations[2].arguments), "[\"\u0633\u0644\u0627\u0645\",\"x\",null]");
}

TEST_F(HubConnectionTest, AnInvocationThatWantsAResultGetsAnErrorCompletion) {
    auto connection = Make();
    Events got;
    connection->On<std::int32_t>("Ask", [&](std::int32_t n) { got.Add(std::to_string(n)); });
    ASSERT_TRUE(Start(*connection));
    hub.SendFrame(WriteInvocation("Ask", {5}, std::string("inv-1")));
    ASSERT_TRUE(got.WaitFor(1));
    ASSERT_TRUE(WaitUntil([&] { return !hub.Connections().at(0).completions.empty(); }));
    auto completion = hub.Connections().at(0).completions.at(0);
    EXPECT_EQ(completion.invocationId, "inv-1");
    EXPECT_TRUE(completion.error);
    EXPECT_FALSE(completion.result);
}

TEST_F(HubConnectionTest, SendWhileDisconnectedIsLoggedNotThrown) {
    auto connection = Make();
    EXPECT_NO_THROW(connection->Send("Answer", std::int64_t{1}, std::int32_t{2}, false));
    ASSERT_TRUE(logs.WaitFor(1));
    EXPECT_TRUE(LogsContain("Send of 'Answer' failed"));
    ASSERT_TRUE(Start(*connection));
    EXPECT_TRUE(hub.Invocations().empty()) << "nothing queued for later";
}

TEST_F(HubConnectionTest, EachWayOfClosingGivesOneClosedNotice) {
    struct Case {
        const char* name;
        std::function<void(HubConnection&)> close;
        std::string notice;
    };
    const Case cases[] = {
        {"server close with an error",
         [&](HubConnection&) { hub.SendClose("Connection closed because of an error!"); },
         "error: Connection closed because of an error!"},
        {"server close without an error", [&](HubConnection&) { hub.SendClose(); }, "clean"},
        {"dropped socket", [&](HubConnection&) { hub.Drop(); }, "error: WebSocket connection lost"},
        {"stop", [&](HubConnection& c) { ASSERT_TRUE(Stop(c)); }, "clean"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t before = closed.items().size();
        auto connection = Make();
        Events stateInNotice;
        connection->OnClosed([&](const std::optional<std::string>&) { stateInNotice.Add(ToString(connection->state())); });
        ASSERT_TRUE(Start(*connection));
        c.close(*connection);
        ASSERT_TRUE(closed.WaitFor(before + 1, 2s));
        EXPECT_THAT(closed.items().back(), HasSubstr(c.notice));
        EXPECT_EQ(connection->state(), HubConnectionState::Disconnected);
        ASSERT_TRUE(Stop(*connection));  // a later stop raises nothing more
        EXPECT_EQ(closed.items().size(), before + 1) << "one notice per connection";
        EXPECT_THAT(stateInNotice.items(), ::testing::ElementsAre("Disconnected"));
    }
}

TEST_F(HubConnectionTest, StopSendsACloseMessageAndCompletesWhenDisconnected) {
    auto connection = Make();
    ASSERT_TRUE(Stop(*connection)) << "stop when disconnected completes at once";
    ASSERT_TRUE(Start(*connection));
    auto stop = connection->StopAsync();
    ASSERT_TRUE(WaitUntil([&] { return stop->isDone(); }));
    EXPECT_FALSE(stop->error());
    EXPECT_EQ(connection->state(), HubConnectionState::Disconnected);
    ASSERT_TRUE(hub.WaitForAllClosed());
    auto seen = hub.Connections().at(0);
    ASSERT_TRUE(seen.closeMessage);
    EXPECT_FALSE(seen.closeMessage->error);
    // The stop completes before the closed notice is handed on, so the notice may come a moment later.
    ASSERT_TRUE(closed.WaitFor(1));
    EXPECT_THAT(closed.items(), ::testing::ElementsAre("clean"));
}

TEST_F(HubConnectionTest, TheClosedNoticeMayStartAgain) {
    auto connection = Make();
    Events restarted;
    connection->OnClosed([&](const std::optional<std::string>& error) {
        if (error) connection->StartAsync([&](const HubStartOperation& op) { restarted.Add(op.succeeded() ? "ok" : op.error()); });
    });
    ASSERT_TRUE(Start(*connection));
    hub.Drop();
    ASSERT_TRUE(restarted.WaitFor(1));
    EXPECT_EQ(restarted.items().at(0), "ok");
    EXPECT_EQ(connection->state(), HubConnectionState::Connected);
    EXPECT_EQ(hub.Connections().size(), 2u);
}

TEST_F(HubConnectionTest, EveryCallbackRunsOnTheConnectionsThreadNeverTheCallers) {
    auto connection = Make();
    Events seen;
    connection->On<>("Ping", [&] { seen.Add("handler"); });
    connection->OnClosed([&](const std::optional<std::string>&) { seen.Add("closed"); });
    Events started;
    connection->StartAsync([&](const HubStartOperation&) { started.Add("start"); });
    ASSERT_TRUE(started.WaitFor(1));
    hub.Push("Ping", {});
    ASSERT_TRUE(seen.WaitFor(1));
    hub.SendClose("bye");
    ASSERT_TRUE(seen.WaitFor(2));

    auto main = std::this_thread::get_id();
    auto io = started.threads().at(0);
    EXPECT_NE(io, main);
    for (auto id : seen.threads()) EXPECT_EQ(id, io);
    for (auto id : tokenThreads.threads()) EXPECT_EQ(id, io);
}

TEST_F(HubConnectionTest, AConnectionMayBeDestroyedInsideItsOwnHandler) {
    auto connection = Make();
    Events gone;
    connection->On<>("Bye", [&] {
        connection.reset();
        gone.Add("gone");
    });
    ASSERT_TRUE(Start(*connection));
    hub.Push("Bye", {});
    ASSERT_TRUE(gone.WaitFor(1));
    EXPECT_TRUE(hub.WaitForAllClosed());
}

// An owner on the heap that keeps its connection, as app objects do. A call
// after its connection's destructor returned is a fault, and a use after free
// once the owner is gone, which the sanitizers report.
struct HeapOwner {
    explicit HeapOwner(const std::string& url, HubDispatcher dispatcher = {}) {
        connection = HubConnectionBuilder()
                         .WithUrl(url)
                         .WithLogger([this](HubLogLevel, const std::string& line) { Note(line); })
                         .WithDispatcher(std::move(dispatcher))
                         .Build();
        connection->OnClosed([this](const std::optional<std::string>&) { Note("closed"); });
    }
    ~HeapOwner() {
        connection.reset();
        connectionGone = true;
    }
    void Note(const std::string& what) {
        EXPECT_FALSE(connectionGone.load()) << "called after its connection was destroyed: " << what;
        std::lock_guard lock(mutex);
        seen.push_back(what);
    }
    std::size_t notes() {
        std::lock_guard lock(mutex);
        return seen.size();
    }
    void QueueWork(int n) {
        for (int i = 0; i < n; ++i) {
            connection->Send("Answer", i);
            connection->StartAsync([this](const HubStartOperation& op) { Note(op.error()); });
        }
    }

    std::atomic<bool> connectionGone{false};
    std::mutex mutex;
    std::vector<std::string> seen;
    std::unique_ptr<HubConnection> connection;
};

TEST_F(HubConnectionTest, DestroyedFromItsOwnClosedHandlerItCallsNothingThatWasQueued) {
    Events gone;
    auto* owner = new HeapOwner(hub.Url());
    owner->connection->OnClosed([&, owner](const std::optional<std::string>&) {
        owner->QueueWork(20);  // queued on the I/O thread behind this handler
        delete owner;          // returns at once: the I/O thread is this one
        gone.Add("gone");
    });
    Events started;
    owner->connection->StartAsync([&](const HubStartOperation& op) { started.Add(op.succeeded() ? "ok" : op.error()); });
    ASSERT_TRUE(started.WaitFor(1));
    ASSERT_EQ(started.items().at(0), "ok");
    hub.Drop();
    ASSERT_TRUE(gone.WaitFor(1));
    EXPECT_TRUE(hub.WaitForAllClosed());
}

TEST_F(HubConnectionTest, DestroyedRightAfterWorkQueuedFromSeveralThreadsItCallsNothingMore) {
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        auto owner = std::make_unique<HeapOwner>(hub.Url());
        Events started;
        owner->connection->StartAsync([&](const HubStartOperation&) { started.Add("done"); });
        ASSERT_TRUE(started.WaitFor(1));
        std::vector<std::thread> producers;
        for (int t = 0; t < 3; ++t) producers.emplace_back([&] { owner->QueueWork(50); });
        for (auto& producer : producers) producer.join();
        owner.reset();  // with most of that work still queued
    }
}

TEST_F(HubConnectionTest, CallsWaitingInTheDispatcherAreSkippedOnceTheConnectionIsDestroyed) {
    HubCallQueue queue;
    auto owner = std::make_unique<HeapOwner>(hub.Url(), queue.Dispatcher());
    std::vector<std::thread> producers;
    for (int t = 0; t < 3; ++t) producers.emplace_back([&] { owner->QueueWork(20); });
    for (auto& producer : producers) producer.join();
    ASSERT_TRUE(queue.WaitForQueued(10));
    owner.reset();
    auto late = queue.TakeAll();
    for (auto& call : late) call();  // would reach the freed owner
}

TEST_F(HubConnectionTest, DestroyingAConnectionMidStartCallsNothing) {
    hub.SetHandshakeSilent(true);
    Events done;
    {
        auto connection = Make();
        connection->StartAsync([&](const HubStartOperation&) { done.Add("done"); });
        ASSERT_TRUE(WaitUntil([&] { return !hub.Connections().empty(); }));
    }
    EXPECT_TRUE(done.items().empty());
    EXPECT_TRUE(closed.items().empty());
}

TEST_F(HubConnectionTest, HeadersWithLineBreaksAreNotSent) {
    auto connection = Make([](HttpConnectionOptions& options) {
        options.headers = {{"UniqueId", "a\r\nX-Injected: 1"}, {"X-Fine", "yes"}};
    });
    ASSERT_TRUE(Start(*connection));
    auto request = hub.NegotiateRequests().at(0);
    EXPECT_FALSE(request.HasHeader("X-Injected"));
    EXPECT_FALSE(request.HasHeader("UniqueId"));
    EXPECT_EQ(request.Header("X-Fine"), "yes");
    EXPECT_TRUE(LogsContain("line break"));
}

}  // namespace
}  // namespace Palquin::Platform::SignalR
