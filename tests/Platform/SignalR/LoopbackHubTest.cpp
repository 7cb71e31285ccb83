// The test hubs behave as a real hub would towards a client: what they send on
// their own, what they answer to invocations and handshakes, how their sockets
// are set up. Driven through a bare WebSocket, to send what the hub client never would.

#include "Platform/SignalR/HubConnection.h"
#include "Platform/SignalR/HubProtocol.h"
#include "Platform/SignalR/Negotiation.h"
#include "Platform/SignalR/WebSocketTransport.h"

#include "support/LoopbackHub.h"
#include "support/LoopbackHubTls.h"
#include "support/LoopbackServer.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/use_future.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/json/serialize.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace Palquin::Platform::SignalR {
namespace {

namespace asio = boost::asio;
using Testing::LoopbackHub;
using Testing::LoopbackHubTls;
using Testing::LoopbackRequest;
using Testing::LoopbackServer;
using namespace std::chrono_literals;
using ::testing::HasSubstr;

// A WebSocket on the hub client's own transport, one blocking step at a time.
class RawSocket {
public:
    // The work guard is taken before the thread starts, so io_.run() does not return while no
    // coroutine is queued. Without it the thread could end before the first Open posts anything.
    RawSocket() : work_(asio::make_work_guard(io_)), thread_([this] { io_.run(); }) {}
    ~RawSocket() {
        // After construction ws_ is touched only by code running on the io thread, which is why it
        // has no lock. The destructor keeps to that by posting the abort instead of calling it
        // from the test's thread.
        asio::post(io_, [this] {
            if (ws_) ws_->Abort();
            ws_.reset();
        });
        // Releasing the guard lets run() return once the queue is empty, so the posted abort and
        // whatever it cancels still finish before join() comes back. Joining without the reset
        // would hang.
        work_.reset();
        thread_.join();
    }

    // Connects on the io thread and blocks until that has ended. A URL that does not parse, a
    // Transport::Failure and a timeout all come back as false; the PEM is used only for a secure
    // endpoint.
    bool Open(const std::string& url, const std::string& pem = {}) {
        auto endpoint = ParseEndpoint(url);
        if (!endpoint) return false;
        return Run([this, endpoint = *endpoint, pem]() -> asio::awaitable<bool> {
            auto tls = endpoint.secure ? Transport::MakeTlsContext(pem) : nullptr;
            ws_ = Transport::MakeWebSocket(io_, endpoint.secure, tls);
            // Only Transport::Failure becomes a false result. Any other exception travels through
            // the future and is thrown again in the test by done.get().
            try {
                co_await ws_->Open(endpoint, {}, 5s, 1 << 20);
            } catch (const Transport::Failure&) {
                co_return false;
            }
            co_return true;
        }).value_or(false);
    }

    bool Write(std::string text) {
        // The text is moved into the closure, which outlives the write because Run keeps the step
        // until the coroutine has ended. A timeout gives no value and is folded into false.
        return Run([this, text = std::move(text)]() -> asio::awaitable<bool> {
            boost::system::error_code ec;
            co_return co_await ws_->Write(text, ec);
        }).value_or(false);
    }

    // The next message; none once the socket has ended.
    std::optional<std::string> Read() {
        // Two optionals are nested here: the inner one is empty when the socket has ended, the
        // outer one when Run timed out. value_or flattens them, so five seconds of silence also
        // reads as none, and by then the socket has been aborted.
        return Run([this]() -> asio::awaitable<std::optional<std::string>> {
            boost::beast::flat_buffer buffer;
            boost::system::error_code ec;
            if (!co_await ws_->Read(buffer, ec)) co_return std::nullopt;
            co_return boost::beast::buffers_to_string(buffer.data());
        }).value_or(std::nullopt);
    }

private:
    // Runs the step on the socket's thread; none when it did not end in time.
    template <typename Step>
    auto Run(Step step) -> std::optional<typename decltype(step())::value_type> {
        // The coroutine runs on the io thread while the caller blocks on the future. Calling this
        // from the io thread itself would leave nobody to run the coroutine it waits for.
        auto done = asio::co_spawn(io_, step(), asio::use_future);
        if (done.wait_for(5s) != std::future_status::ready) {
            // Aborting makes the pending socket operation end, so that the coroutine can run to
            // its finish.
            asio::post(io_, [this] {
                if (ws_) ws_->Abort();
            });
            // The coroutine still reads the captures held in step, which dies when this function
            // returns. Waiting here is therefore required even though the result is thrown away.
            done.wait();
            return std::nullopt;
        }
        return done.get();
    }

    // Declaration order matters: the guard needs io_, and thread_ comes last so that everything
    // its handlers use is built before it starts.
    asio::io_context io_;
    asio::executor_work_guard<asio::io_context::executor_type> work_;
    std::shared_ptr<Transport::WebSocket> ws_;
    std::thread thread_;
};

// Changes the scheme for the socket and passes neither an id nor a token, so the result has no
// query and tests can append their own "?id=...". A URL that cannot be converted makes value()
// throw, which fails the test.
std::string WsUrl(const std::string& httpUrl) { return WebSocketUrl(httpUrl, std::nullopt, std::nullopt).value(); }

// Each test gets its own fixture object, hence a fresh server and hub whose connection and
// invocation records start empty.
class LoopbackHubTest : public ::testing::Test {
protected:
    // A bare socket that has shaken hands with the hub.
    std::unique_ptr<RawSocket> Handshaken() {
        // EXPECT is used because ASSERT macros cannot return from a function with a result; a
        // failed step is recorded and the socket handed out all the same.
        auto socket = std::make_unique<RawSocket>();
        EXPECT_TRUE(socket->Open(WsUrl(hub.Url())));
        EXPECT_TRUE(socket->Write(WriteHandshakeRequest()));
        // Reading the response here also takes it off the socket, so the next Read in a test sees
        // the first message after the handshake.
        EXPECT_EQ(socket->Read(), WriteHandshakeResponse());
        return socket;
    }

    // The hub is built on the server, so the server must be declared first; it is also destroyed
    // last.
    LoopbackServer server;
    LoopbackHub hub{server, "/signalr/game"};
};

TEST_F(LoopbackHubTest, AcceptedSocketsSendAtOnceWithoutWaitingForNagle) {
    auto connection = HubConnectionBuilder().WithUrl(hub.Url()).WithLogger([](HubLogLevel, const std::string&) {}).Build();
    // The start callback fulfils the promise, and the test blocks on its future. The hub's own
    // handshake count is then waited for before at(0), which would throw on an empty list.
    std::promise<bool> started;
    connection->StartAsync([&](const HubStartOperation& op) { started.set_value(op.succeeded()); });
    ASSERT_TRUE(started.get_future().get());
    ASSERT_TRUE(hub.WaitForHandshakes(1));
    EXPECT_TRUE(hub.Connections().at(0).noDelay);
}

TEST_F(LoopbackHubTest, PingsAnIdleClientOnItsOwn) {
    // The interval is far below the five seconds a Read waits, so both pings arrive in time. Two
    // reads show that the ping repeats, while the test itself sends nothing after the handshake.
    hub.SetPingInterval(20ms);
    auto socket = Handshaken();
    EXPECT_EQ(socket->Read(), WritePing());
    EXPECT_EQ(socket->Read(), WritePing());
    EXPECT_EQ(hub.Connections().at(0).pings, 0u) << "those were the hub's, not the client's";
}

TEST_F(LoopbackHubTest, AnInvocationWithAnIdAlwaysGetsACompletion) {
    // The result is scripted, not computed: the call below passes 1 and 2, yet 5 must come back.
    hub.SetInvocationResult("Sum", 5);
    hub.SetInvocationError("Fails", "Not now.");
    // A method that was never scripted still gets a completion, with an error naming it. An empty
    // result means the completion carried none.
    struct Case {
        const char* method;
        std::optional<std::string> result;  // serialized
        std::optional<std::string> error;
    };
    const Case cases[] = {
        {"NotScripted", std::nullopt, "Unknown hub method 'NotScripted'"},
        {"Sum", "5", std::nullopt},
        {"Fails", std::nullopt, "Not now."},
    };
    auto socket = Handshaken();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        std::string id = std::string("inv-") + c.method;
        ASSERT_TRUE(socket->Write(WriteInvocation(c.method, {1, 2}, id)));
        auto reply = socket->Read();
        ASSERT_TRUE(reply);
        // The std::get calls throw when the reply did not split or parse into the expected
        // alternative, so a malformed reply fails the test here.
        auto records = std::get<std::vector<std::string>>(SplitMessage(*reply));
        auto message = std::get<HubMessage>(ParseMessage(records.at(0)));
        auto& completion = std::get<CompletionMessage>(message);
        EXPECT_EQ(completion.invocationId, id);
        EXPECT_EQ(completion.error, c.error);
        // The result is a JSON value and is compared in serialized form, so the number 5 must
        // match the text "5".
        EXPECT_EQ(completion.result ? std::optional(boost::json::serialize(*completion.result)) : std::nullopt,
                  c.result);
    }
    // The argument of Invocations is the number of records to skip: with three recorded,
    // Invocations(1) leaves "Sum" and "Fails".
    EXPECT_EQ(hub.InvocationCount(), 3u);
    auto later = hub.Invocations(1);
    ASSERT_EQ(later.size(), 2u);
    EXPECT_EQ(later[0].target, "Sum");
    // Without an id there is no completion to read, so the test waits for the hub's count to reach
    // four and then looks past the first three.
    ASSERT_TRUE(socket->Write(WriteInvocation("NoReplyWanted", {})));
    ASSERT_TRUE(hub.WaitForInvocations(4));
    EXPECT_EQ(hub.Invocations(3).at(0).target, "NoReplyWanted");
}

TEST_F(LoopbackHubTest, BothHubsAnswerAnUnusableHandshakeWithAnErrorAndClose) {
    LoopbackHubTls tlsHub;
    struct Case {
        const char* name;
        std::string request;
        std::string error;
    };
    const Case cases[] = {
        {"not JSON", std::string("hello") + RecordSeparator, "not valid"},
        {"another protocol", std::string(R"({"protocol":"messagepack","version":1})") + RecordSeparator,
         "The protocol 'messagepack' is not supported."},
        {"another version", std::string(R"({"protocol":"json","version":2})") + RecordSeparator,
         "does not support version 2"},
    };
    // Three requests against two hubs make six runs, each on its own socket because the hub ends
    // the connection after a refusal.
    for (bool secure : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(secure ? "tls: " : "plain: ") + c.name);
            RawSocket socket;
            ASSERT_TRUE(secure ? socket.Open(WsUrl(tlsHub.Url()), tlsHub.certificatePem())
                               : socket.Open(WsUrl(hub.Url())));
            ASSERT_TRUE(socket.Write(c.request));
            auto reply = socket.Read();
            ASSERT_TRUE(reply);
            // An empty reply would make size() - 1 wrap around. The parser is given the record
            // without its trailing separator, hence the shortened view.
            ASSERT_FALSE(reply->empty());
            auto answer = ParseHandshakeResponse(std::string_view(*reply).substr(0, reply->size() - 1));
            ASSERT_TRUE(answer.error);
            EXPECT_THAT(*answer.error, HasSubstr(c.error));
            EXPECT_EQ(socket.Read(), std::nullopt) << "then the hub closes";
        }
    }
    // A refused handshake must not be counted. The zero timeout asks the plain hub for its present
    // count without waiting.
    EXPECT_EQ(tlsHub.handshakes(), 0u);
    EXPECT_FALSE(hub.WaitForHandshakes(1, 0ms));
}

// A record that is not a hub message ends the connection, as on a real hub: a close
// message with an error, then the close handshake. A well-formed message of a type
// this protocol version does not know is passed over.
TEST_F(LoopbackHubTest, ARecordItCannotReadClosesTheConnection) {
    struct Case {
        const char* name;
        std::string record;
        bool closes;
    };
    // Both broken records must end the connection, whether the text fails to parse or parses but
    // lacks a type.
    const Case cases[] = {
        {"not JSON", std::string("{nope") + RecordSeparator, true},
        {"no type", std::string(R"({"target":"Answer"})") + RecordSeparator, true},
        {"a later type", std::string(R"({"type":99})") + RecordSeparator, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reads below expect one exact message each, and a ping arriving in between would be
        // taken for it.
        hub.SetPingInterval(0ms);
        auto socket = Handshaken();
        ASSERT_TRUE(socket->Write(c.record));
        if (c.closes) {
            EXPECT_EQ(socket->Read(), WriteClose(std::string("Connection closed with an error.")));
            EXPECT_EQ(socket->Read(), std::nullopt) << "then the hub closes";
        } else {
            // The unknown type gets no reply, so a following invocation shows that the connection
            // lives. Its completion must be the very next message, which also shows that type 99
            // produced none.
            ASSERT_TRUE(socket->Write(WriteInvocation("Still", {}, "1")));
            auto reply = socket->Read();
            ASSERT_TRUE(reply);
            EXPECT_THAT(*reply, HasSubstr("Unknown hub method 'Still'"));
        }
    }
}

// With an access check, a start without an owner is refused with 401 at negotiate and
// at the upgrade; each connection keeps its owner, and a push can go to one owner only.
TEST_F(LoopbackHubTest, AccessCheckRefusesStrangersAndPushesReachTheirOwner) {
    // The callback returns the owner's name to admit a request, or nothing to refuse it. The token
    // may arrive in the query or in the Authorization header; "eve" matches neither form.
    hub.RequireAccess([](const LoopbackRequest& request) -> std::optional<std::string> {
        const auto bearer = request.Header("Authorization").value_or("");
        for (const char* who : {"ana", "bob"})
            if (request.query == std::string("id=x&access_token=") + who || bearer == std::string("Bearer ") + who)
                return std::string(who);
        return std::nullopt;
    });
    auto client = HubConnectionBuilder()
                      .WithUrl(hub.Url(), [](HttpConnectionOptions& o) {
                          o.accessTokenProvider = [] { return std::optional<std::string>("eve"); };
                      })
                      .WithLogger([](HubLogLevel, const std::string&) {})
                      .Build();
    std::promise<bool> started;
    client->StartAsync([&](const HubStartOperation& op) { started.set_value(op.succeeded()); });
    EXPECT_FALSE(started.get_future().get()) << "negotiate is refused";
    // One recorded request means the client did not try negotiate again after the refusal.
    EXPECT_EQ(hub.NegotiateRequests().size(), 1u);
    // A bare socket skips negotiate, which is the only way here to reach the check at the upgrade.
    RawSocket stranger;
    EXPECT_FALSE(stranger.Open(WsUrl(hub.Url()) + "?id=x&access_token=eve")) << "the upgrade is refused";
    EXPECT_TRUE(hub.Connections().empty());

    std::unique_ptr<RawSocket> sockets[2];
    const char* owners[2] = {"ana", "bob"};
    // Each socket finishes its handshake before the next one opens, so index 0 is "ana" and index
    // 1 is "bob" in the hub's list too.
    for (int i = 0; i < 2; ++i) {
        sockets[i] = std::make_unique<RawSocket>();
        ASSERT_TRUE(sockets[i]->Open(WsUrl(hub.Url()) + "?id=x&access_token=" + owners[i]));
        ASSERT_TRUE(sockets[i]->Write(WriteHandshakeRequest()));
        ASSERT_EQ(sockets[i]->Read(), WriteHandshakeResponse());
    }
    ASSERT_EQ(hub.Connections().size(), 2u);
    EXPECT_EQ(hub.Connections().at(0).owner, "ana");
    EXPECT_EQ(hub.Connections().at(1).owner, "bob");
    hub.SetPingInterval(0ms);
    // PushWhere returns how many connections it sent to, one for each owner. Had "ForAna" also
    // gone to bob, his first Read below would return it instead of "ForBob".
    EXPECT_EQ(hub.PushWhere([](const LoopbackHub::Connection& c) { return c.owner == "ana"; }, "ForAna", {1}), 1u);
    EXPECT_EQ(hub.PushWhere([](const LoopbackHub::Connection& c) { return c.owner == "bob"; }, "ForBob", {2}), 1u);
    EXPECT_EQ(sockets[0]->Read(), WriteInvocation("ForAna", {1}));
    EXPECT_EQ(sockets[1]->Read(), WriteInvocation("ForBob", {2}));
}

}  // namespace
}  // namespace Palquin::Platform::SignalR
