// The hub connection against a scripted server end and a clock moved by hand:
// keep-alive, time-outs, closes and protocol errors on virtual time, and the
// dispatcher that every call of the owner's goes through.

#include "Platform/SignalR/HubConnection.h"
#include "Platform/SignalR/HubProtocol.h"

#include "support/ScriptedHub.h"

#include "HubCallQueue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace Palquin::Platform::SignalR {
namespace {

using Testing::ManualHubClock;
using Testing::ScriptedHub;
using namespace std::chrono_literals;
using ::testing::HasSubstr;

class HubConnectionScriptedTest : public ::testing::Test {
protected:
    std::unique_ptr<HubConnection> Make(HubConnectionTimings timings = {}) {
        auto connection = HubConnectionBuilder()
                              .WithUrl("http://hub.test/signalr/game",
                                       [this](HttpConnectionOptions& options) {
                                           options.accessTokenProvider = [this] {
                                               EXPECT_EQ(std::this_thread::get_id(), testThread);
                                               ++tokenCalls;
                                               return std::string("token-1");
                                           };
                                       })
                              .WithTimings(timings)
                              .WithLogger([this](HubLogLevel, const std::string& line) {
                                  EXPECT_EQ(std::this_thread::get_id(), testThread);
                                  logs.push_back(line);
                              })
                              .WithDispatcher(dispatcher.Dispatcher())
                              .WithClock(clock)
                              .WithTransport(hub.Transport())
                              .Build();
        connection->OnClosed([this](const std::optional<std::string>& error) {
            EXPECT_EQ(std::this_thread::get_id(), testThread);
            closed.push_back(error ? "error: " + *error : "clean");
        });
        return connection;
    }

    // Starts and runs the queued calls until its result arrives.
    std::shared_ptr<HubStartOperation> Start(HubConnection& connection) {
        bool done = false;
        auto operation = connection.StartAsync([&](const HubStartOperation&) {
            EXPECT_EQ(std::this_thread::get_id(), testThread);
            done = true;
        });
        EXPECT_TRUE(dispatcher.RunUntil([&] { return done; }));
        return operation;
    }

    // Returns once the connection has read everything the server sent before:
    // the server sends a marker and the test waits for its handler.
    void Barrier(HubConnection& connection) {
        bool seen = false;
        connection.On<>("Barrier", [&] { seen = true; });
        ASSERT_TRUE(hub.Send(WriteInvocation("Barrier", {})));
        ASSERT_TRUE(dispatcher.RunUntil([&] { return seen; }));
        connection.Remove("Barrier");
    }

    bool LogsContain(const std::string& text) const {
        for (const auto& line : logs)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    const std::thread::id testThread = std::this_thread::get_id();
    ScriptedHub hub;
    std::shared_ptr<ManualHubClock> clock = std::make_shared<ManualHubClock>();
    HubCallQueue dispatcher;
    // Test thread only, as everything below.
    int tokenCalls = 0;
    std::vector<std::string> logs;
    std::vector<std::string> closed;
};

TEST_F(HubConnectionScriptedTest, StartTalksThroughTheGivenTransportAndCallsBackThroughTheDispatcher) {
    auto connection = Make();
    auto started = Start(*connection);
    ASSERT_TRUE(started->succeeded()) << started->error();
    EXPECT_EQ(connection->connectionId(), "conn-1");
    auto socket = hub.Sockets().at(0);
    EXPECT_EQ(socket.host, "hub.test");
    EXPECT_THAT(socket.target, HasSubstr("id=token-1"));
    EXPECT_EQ(socket.written.at(0), WriteHandshakeRequest());

    bool got = false;
    connection->On<std::int32_t>("N", [&](std::int32_t n) {
        EXPECT_EQ(std::this_thread::get_id(), testThread);
        got = n == 7;
    });
    ASSERT_TRUE(hub.Send(WriteInvocation("N", {7})));
    EXPECT_TRUE(dispatcher.RunUntil([&] { return got; }));
    EXPECT_GT(dispatcher.queued(), 2u) << "the token, the start result and the handler all went through it";
}

TEST_F(HubConnectionScriptedTest, AHandlerRunByTheDispatcherMayDestroyTheConnection) {
    auto connection = Make();
    ASSERT_TRUE(Start(*connection)->succeeded());
    int after = 0;
    bool gone = false;
    connection->On<>("Bye", [&] {
        connection.reset();  // on the dispatcher's thread, inside its own call
        gone = true;
    });
    connection->On<>("Bye", [&] { ++after; });
    connection->On<>("Later", [&] { ++after; });
    ASSERT_TRUE(hub.Send(WriteInvocation("Bye", {}) + WriteInvocation("Later", {})));
    ASSERT_TRUE(dispatcher.RunUntil([&] { return gone; }));
    EXPECT_TRUE(hub.Sockets().at(0).aborted);
    EXPECT_EQ(after, 0) << "nothing of the destroyed connection's runs";
    dispatcher.RunUntil([] { return false; }, 0ms);  // whatever is still queued
    EXPECT_EQ(after, 0);
}

TEST_F(HubConnectionScriptedTest, KeepAlivePingsOnlyOnceTheIntervalPassedWithoutASend) {
    HubConnectionTimings timings;
    timings.keepAliveInterval = 15s;
    timings.serverTimeout = 1h;
    auto connection = Make(timings);
    ASSERT_TRUE(Start(*connection)->succeeded());
    ASSERT_EQ(hub.Sockets().at(0).written.size(), 1u);  // the handshake

    clock->Advance(14s);
    Barrier(*connection);
    EXPECT_EQ(hub.Sockets().at(0).written.size(), 1u) << "nothing fell due";
    clock->Advance(1s);
    ASSERT_TRUE(hub.WaitForWrites(2));
    EXPECT_EQ(hub.Sockets().at(0).written.at(1), WritePing());

    // A send moves the next ping on.
    connection->Send("Answer", 1);
    ASSERT_TRUE(hub.WaitForWrites(3));
    clock->Advance(15s);
    ASSERT_TRUE(hub.WaitForWrites(4));
    EXPECT_EQ(hub.Sockets().at(0).written.at(3), WritePing());
    EXPECT_EQ(connection->state(), HubConnectionState::Connected);
}

TEST_F(HubConnectionScriptedTest, AServerThatGoesSilentTimesTheConnectionOut) {
    HubConnectionTimings timings;
    timings.keepAliveInterval = 10s;
    timings.serverTimeout = 30s;
    auto connection = Make(timings);
    ASSERT_TRUE(Start(*connection)->succeeded());

    // The client keeps pinging, the server says nothing.
    clock->Advance(10s);
    ASSERT_TRUE(hub.WaitForWrites(2));
    clock->Advance(10s);
    ASSERT_TRUE(hub.WaitForWrites(3));
    EXPECT_EQ(connection->state(), HubConnectionState::Connected);
    clock->Advance(10s);
    ASSERT_TRUE(dispatcher.RunUntil([&] { return !closed.empty(); }));
    EXPECT_THAT(closed, ::testing::ElementsAre(HasSubstr("Server timeout (30000 ms)")));
    EXPECT_EQ(connection->state(), HubConnectionState::Disconnected);
    EXPECT_TRUE(hub.Sockets().at(0).aborted);
}

TEST_F(HubConnectionScriptedTest, AnyMessageFromTheServerPutsTheTimeOutOff) {
    HubConnectionTimings timings;
    timings.keepAliveInterval = 1h;
    timings.serverTimeout = 30s;
    auto connection = Make(timings);
    ASSERT_TRUE(Start(*connection)->succeeded());
    clock->Advance(20s);
    ASSERT_TRUE(hub.Send(WritePing()));
    Barrier(*connection);
    clock->Advance(20s);  // 40 s since the handshake, 20 s since the ping
    Barrier(*connection);
    EXPECT_EQ(connection->state(), HubConnectionState::Connected);
    EXPECT_TRUE(closed.empty());
}

TEST_F(HubConnectionScriptedTest, AStopTheServerNeverCompletesEndsAtTheCloseTimeout) {
    HubConnectionTimings timings;
    timings.closeTimeout = 5s;
    timings.serverTimeout = 1h;
    timings.keepAliveInterval = 1h;
    auto connection = Make(timings);
    ASSERT_TRUE(Start(*connection)->succeeded());
    hub.SetAnswersClose(false);

    auto stop = connection->StopAsync();
    ASSERT_TRUE(hub.WaitForCloseRequested());
    EXPECT_EQ(hub.Sockets().at(0).written.back(), WriteClose()) << "the close message goes first";
    clock->Advance(4s);
    EXPECT_FALSE(stop->isDone());
    clock->Advance(1s);
    ASSERT_TRUE(dispatcher.RunUntil([&] { return stop->isDone() && !closed.empty(); }));
    EXPECT_FALSE(stop->error());
    EXPECT_THAT(closed, ::testing::ElementsAre("clean")) << "the client closed it";
    EXPECT_TRUE(LogsContain("did not complete the close"));
    EXPECT_EQ(connection->state(), HubConnectionState::Disconnected);
}

// The state turns disconnected on the I/O thread and the close notice runs later,
// in the dispatcher. A start made in between connects; the notice still belongs
// to the connection that ended and runs once, ahead of the new start's token
// and result.
TEST_F(HubConnectionScriptedTest, AStartMadeBeforeTheCloseNoticeRanConnectsAndTheNoticeComesFirst) {
    struct Case {
        const char* name;
        std::function<bool()> close;
        const char* notice;
    };
    const Case cases[] = {
        {"lost", [&] { return hub.Lose(); }, "error: WebSocket connection lost"},
        {"closed by the server", [&] { return hub.Send(WriteClose()); }, "clean"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        closed.clear();
        auto connection = Make();
        ASSERT_TRUE(Start(*connection)->succeeded());
        const int tokens = tokenCalls;
        std::vector<std::string> order;
        connection->OnClosed([&](const std::optional<std::string>&) {
            order.push_back(std::string("notice, ") + ToString(connection->state()) +
                            (tokenCalls > tokens ? ", token asked" : ""));
        });
        ASSERT_TRUE(c.close());
        ASSERT_TRUE(dispatcher.WaitUntil([&] { return connection->state() == HubConnectionState::Disconnected; }));
        auto again = connection->StartAsync(
            [&](const HubStartOperation& result) { order.push_back(result.succeeded() ? "started" : result.error()); });
        ASSERT_TRUE(dispatcher.RunUntil([&] { return order.size() == 2; }));
        EXPECT_THAT(order, ::testing::ElementsAre("notice, Connecting", "started"));
        EXPECT_EQ(tokenCalls, tokens + 1);
        EXPECT_EQ(connection->state(), HubConnectionState::Connected);
        EXPECT_THAT(closed, ::testing::ElementsAre(HasSubstr(c.notice)));

        // The new connection's own end gives its own notice.
        ASSERT_TRUE(hub.Lose());
        ASSERT_TRUE(dispatcher.RunUntil([&] { return closed.size() == 2; }));
        EXPECT_EQ(order.size(), 3u);
    }
}

// A stop that ended a start is done with once that start is: the next
// connection's own error is still an error.
TEST_F(HubConnectionScriptedTest, AStopThatEndedAStartLeavesTheNextConnectionsCloseAsItIs) {
    auto connection = Make();
    bool done = false;
    auto first = connection->StartAsync([&](const HubStartOperation&) { done = true; });
    auto stop = connection->StopAsync();
    ASSERT_TRUE(dispatcher.RunUntil([&] { return done && stop->isDone(); }));
    EXPECT_TRUE(first->cancelled());
    EXPECT_TRUE(closed.empty()) << "a start that never connected has no close notice";

    ASSERT_TRUE(Start(*connection)->succeeded());
    ASSERT_TRUE(hub.Lose());
    ASSERT_TRUE(dispatcher.RunUntil([&] { return !closed.empty(); }));
    EXPECT_THAT(closed, ::testing::ElementsAre(HasSubstr("error: WebSocket connection lost")));
}

// A cancelled start's token is asked all the same once the dispatcher runs; its
// answer, late, belongs to that start and not to the next one, which waits for
// its own.
TEST_F(HubConnectionScriptedTest, ALateTokenOfACancelledStartIsNotTakenForTheNextStartsToken) {
    auto connection = Make();
    auto first = connection->StartAsync([](const HubStartOperation&) {});
    ASSERT_TRUE(dispatcher.WaitForQueued(1)) << "the token is asked";
    first->Cancel();
    ASSERT_TRUE(dispatcher.WaitUntil([&] { return first->isDone(); }));
    ASSERT_TRUE(first->cancelled());
    auto late = dispatcher.TakeAll();  // the first token request, then the start's end

    bool done = false;
    // Counted before the start: its token request may be queued before the start call returns.
    const auto asked = dispatcher.queued() + 1;
    auto second = connection->StartAsync([&](const HubStartOperation&) { done = true; });
    ASSERT_TRUE(dispatcher.WaitForQueued(asked)) << "the second token is asked: the start waits for it";
    for (auto& call : late) call();  // the first token is answered now
    // Calls through the I/O thread, one after the other, each logged: what the
    // first answer set off there has run before the second token is answered.
    for (const char* marker : {"One", "Two", "Three"}) {
        const auto before = dispatcher.queued();
        connection->Send(marker);
        ASSERT_TRUE(dispatcher.WaitForQueued(before + 1));
    }

    ASSERT_TRUE(dispatcher.RunUntil([&] { return done; }));
    EXPECT_TRUE(second->succeeded()) << second->error();
    EXPECT_EQ(tokenCalls, 2);
}

// What a fence reads to know whether a connecting hub waits for the owner's thread
// (the token) or for its server: set while the token call is queued, cleared by that
// call itself, and a cancelled start's late call leaves the next start's wait alone.
TEST_F(HubConnectionScriptedTest, AStartWaitsForTheOwnerOnlyWhileItsTokenCallIsQueued) {
    auto connection = Make();
    EXPECT_FALSE(connection->traffic().awaitingOwner);
    auto first = connection->StartAsync([](const HubStartOperation&) {});
    ASSERT_TRUE(dispatcher.WaitForQueued(1)) << "the token is asked";
    EXPECT_EQ(connection->state(), HubConnectionState::Connecting);
    EXPECT_TRUE(connection->traffic().awaitingOwner);
    first->Cancel();
    ASSERT_TRUE(dispatcher.WaitUntil([&] { return first->isDone(); }));
    EXPECT_FALSE(connection->traffic().awaitingOwner) << "a cancelled start waits for nothing";
    auto late = dispatcher.TakeAll();  // the first start's token call

    bool done = false;
    auto second = connection->StartAsync([&](const HubStartOperation&) { done = true; });
    // Looked at as each call is queued: set before the second token call is.
    ASSERT_TRUE(dispatcher.WaitUntil([&] { return connection->traffic().awaitingOwner; }));
    for (auto& call : late) call();
    EXPECT_TRUE(connection->traffic().awaitingOwner) << "the first start's answer is not the second's";
    for (auto& call : dispatcher.TakeAll()) call();  // the second token call among them
    EXPECT_FALSE(connection->traffic().awaitingOwner) << "answered: the start now waits for its server alone";
    ASSERT_TRUE(dispatcher.RunUntil([&] { return done; }));
    EXPECT_TRUE(second->succeeded()) << second->error();
    EXPECT_FALSE(connection->traffic().awaitingOwner);
}

TEST_F(HubConnectionScriptedTest, ACloseDuringTheHandshakeKeepsItsCodeAndReason) {
    hub.SetHandshakeReply(std::nullopt);
    auto connection = Make();
    bool done = false;
    auto operation = connection->StartAsync([&](const HubStartOperation&) { done = true; });
    ASSERT_TRUE(dispatcher.RunUntil([&] { return tokenCalls == 1; }));
    ASSERT_TRUE(hub.WaitForWrites(1));
    ASSERT_TRUE(hub.CloseWith(1008, "Token expired"));
    ASSERT_TRUE(dispatcher.RunUntil([&] { return done; }));
    EXPECT_FALSE(operation->succeeded());
    EXPECT_THAT(operation->error(), HasSubstr("1008"));
    EXPECT_THAT(operation->error(), HasSubstr("Token expired"));
    EXPECT_TRUE(closed.empty());
}

TEST_F(HubConnectionScriptedTest, MessagesThatBreakTheProtocolCloseTheConnectionWithTheReason) {
    struct Case {
        const char* name;
        std::string message;
        std::string notice;
    };
    const Case cases[] = {
        {"not JSON", std::string("{oops") + RecordSeparator, "error: Message is not valid JSON"},
        {"no separator at the end", R"({"type":6})", "error: Message is incomplete."},
        {"a good record, then an unfinished one", WritePing() + R"({"type":6})", "error: Message is incomplete."},
        {"an invocation without arguments", std::string(R"({"type":1,"target":"N"})") + RecordSeparator,
         "error: Invocation of 'N' has no argument array."},
        {"past the size limit", std::string((1 << 20) + 1, ' '), "error: A message from the server is too long."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        closed.clear();
        auto connection = Make();
        ASSERT_TRUE(Start(*connection)->succeeded());
        ASSERT_TRUE(hub.Send(c.message));
        ASSERT_TRUE(dispatcher.RunUntil([&] { return !closed.empty(); }));
        EXPECT_THAT(closed, ::testing::ElementsAre(HasSubstr(c.notice)));
        EXPECT_EQ(connection->state(), HubConnectionState::Disconnected);
    }
}

TEST_F(HubConnectionScriptedTest, AServerThatNeverAnswersTheHandshakeFailsTheStartAtTheTimeout) {
    hub.SetHandshakeReply(std::nullopt);
    HubConnectionTimings timings;
    timings.handshakeTimeout = 15s;
    auto connection = Make(timings);
    bool done = false;
    auto operation = connection->StartAsync([&](const HubStartOperation&) { done = true; });
    ASSERT_TRUE(dispatcher.RunUntil([&] { return tokenCalls == 1; }));
    ASSERT_TRUE(hub.WaitForWrites(1));
    clock->Advance(15s);
    ASSERT_TRUE(dispatcher.RunUntil([&] { return done; }));
    EXPECT_FALSE(operation->succeeded());
    EXPECT_THAT(operation->error(), HasSubstr("did not answer the handshake in time"));
    EXPECT_EQ(connection->state(), HubConnectionState::Disconnected);
}

TEST_F(HubConnectionScriptedTest, AHandshakeReplyWithoutItsSeparatorFailsTheStart) {
    hub.SetHandshakeReply("{}");
    auto connection = Make();
    auto operation = Start(*connection);
    EXPECT_FALSE(operation->succeeded());
    EXPECT_THAT(operation->error(), HasSubstr("Message is incomplete."));
}

TEST_F(HubConnectionScriptedTest, ATokenProviderThatNeverAnswersFailsTheStartAtTheHandshakeTimeout) {
    HubCallQueue held;  // never runs what it gets
    HubConnectionTimings timings;
    timings.handshakeTimeout = 10s;
    auto connection = HubConnectionBuilder()
                          .WithUrl("http://hub.test/signalr/game",
                                   [](HttpConnectionOptions& options) {
                                       options.accessTokenProvider = [] { return std::string("t"); };
                                   })
                          .WithTimings(timings)
                          .WithDispatcher(held.Dispatcher())
                          .WithClock(clock)
                          .WithTransport(hub.Transport())
                          .Build();
    auto operation = connection->StartAsync([](const HubStartOperation&) {});
    ASSERT_TRUE(held.WaitForQueued(1)) << "the token is asked";
    clock->Advance(9s);
    EXPECT_FALSE(operation->isDone());
    clock->Advance(1s);
    ASSERT_TRUE(held.WaitUntil([&] { return operation->isDone(); }));
    EXPECT_THAT(operation->error(), HasSubstr("did not answer in time"));
    EXPECT_TRUE(hub.Sockets().empty());
    connection.reset();
    auto late = held.TakeAll();
    for (auto& call : late) call();  // calls of a destroyed connection do nothing
}

}  // namespace
}  // namespace Palquin::Platform::SignalR
