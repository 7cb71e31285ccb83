// The loopback server seen from a plain blocking Beast client, so later tests can
// trust what it logs and answers.

#include "support/LoopbackServer.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <gtest/gtest.h>

#include <future>

namespace Palquin::Testing {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

struct RawClient {
    asio::io_context io;
    beast::tcp_stream stream{io};
    beast::flat_buffer buffer;

    explicit RawClient(std::uint16_t port) {
        stream.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
    }

    http::response<http::string_body> Send(http::request<http::string_body> req) {
        req.prepare_payload();
        http::write(stream, req);
        http::response<http::string_body> res;
        http::read(stream, buffer, res);
        return res;
    }
};

http::request<http::string_body> MakeRequest(http::verb verb, std::string target, std::string body = {}) {
    http::request<http::string_body> req{verb, target, 11};
    req.set(http::field::host, "127.0.0.1");
    req.body() = std::move(body);
    return req;
}

TEST(LoopbackServer, LogsRequestVerbatimAndAnswersScriptedReply) {
    LoopbackServer server;
    server.Route("POST", "/api/items", LoopbackReply::Text(std::string("a\0b\xff", 4))
                                           .WithHeader("X-Trace", "one")
                                           .WithHeader("x-trace", "two"));
    RawClient client(server.port());
    auto req = MakeRequest(http::verb::post, "/api/items?x=1&y=%20z", std::string("\x00\x01 body", 7));
    req.insert("X-First", "1");
    req.insert("x-second", "Two  spaces");
    auto res = client.Send(std::move(req));

    EXPECT_EQ(res.result_int(), 200);
    EXPECT_EQ(res.body(), std::string("a\0b\xff", 4));
    std::vector<std::string> traces;
    for (const auto& f : res)
        if (f.name_string() == "X-Trace" || f.name_string() == "x-trace") traces.emplace_back(f.value());
    EXPECT_EQ(traces, (std::vector<std::string>{"one", "two"}));

    ASSERT_EQ(server.RequestCount(), 1u);
    auto logged = *server.LastRequest();
    EXPECT_EQ(logged.method, "POST");
    EXPECT_EQ(logged.path, "/api/items");
    EXPECT_EQ(logged.query, "x=1&y=%20z");
    EXPECT_EQ(logged.body, std::string("\x00\x01 body", 7));
    EXPECT_EQ(logged.Header("x-first"), "1");
    EXPECT_EQ(logged.Header("X-SECOND"), "Two  spaces");
}

TEST(LoopbackServer, KeepsConnectionAliveAndAnswersSequencesThenFallback) {
    LoopbackServer server;
    server.RouteSequence("GET", "/seq", {LoopbackReply::Status(503), LoopbackReply::Envelope(0, "ok \"q\"")});
    RawClient client(server.port());
    EXPECT_EQ(client.Send(MakeRequest(http::verb::get, "/seq")).result_int(), 503);
    auto second = client.Send(MakeRequest(http::verb::get, "/seq"));
    EXPECT_EQ(second.body(), R"({"code":0,"message":"ok \"q\"","model":null})");
    EXPECT_EQ(client.Send(MakeRequest(http::verb::get, "/seq")).result_int(), 200);  // the last repeats
    EXPECT_EQ(client.Send(MakeRequest(http::verb::get, "/nowhere")).result_int(), 404);
    EXPECT_EQ(server.ConnectionCount(), 1u);
    EXPECT_EQ(server.RequestsTo("/seq").size(), 3u);
}

TEST(LoopbackServer, CloseWithoutReplyEndsTheConnection) {
    LoopbackServer server;
    server.Route("GET", "/drop", LoopbackReply::Close());
    RawClient client(server.port());
    auto req = MakeRequest(http::verb::get, "/drop");
    req.prepare_payload();
    http::write(client.stream, req);
    http::response<http::string_body> res;
    beast::error_code ec;
    http::read(client.stream, client.buffer, res, ec);
    EXPECT_TRUE(ec == http::error::end_of_stream || ec == asio::error::connection_reset) << ec.message();
}

TEST(LoopbackServer, StopEndsDelayedRepliesAndOpenSockets) {
    auto server = std::make_unique<LoopbackServer>();
    server->Route("GET", "/slow", LoopbackReply::Text("late").WithDelay(std::chrono::hours(1)));
    server->RouteWebSocket("/hub", [](std::shared_ptr<LoopbackWebSocket>) {});
    RawClient client(server->port());
    auto req = MakeRequest(http::verb::get, "/slow");
    req.prepare_payload();
    http::write(client.stream, req);
    ASSERT_TRUE(server->WaitForRequests(1));

    asio::io_context io;
    websocket::stream<tcp::socket> ws(io);
    ws.next_layer().connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), server->port()));
    ws.handshake("127.0.0.1", "/hub");

    server->Stop();  // must return although a reply waits an hour and a socket is open
    server.reset();
    SUCCEED();
}

TEST(LoopbackServer, WebSocketRouteExchangesMessagesAndReportsClose) {
    LoopbackServer server;
    std::promise<void> closed;
    std::shared_ptr<LoopbackWebSocket> accepted;
    server.RouteWebSocket("/hub", [&](std::shared_ptr<LoopbackWebSocket> socket) {
        accepted = socket;
        socket->onMessage = [raw = socket.get()](const std::string& message, bool binary) {
            raw->SendText((binary ? "bin:" : "echo:") + message);
        };
        socket->onClosed = [&] { closed.set_value(); };
    });

    asio::io_context io;
    websocket::stream<tcp::socket> ws(io);
    ws.next_layer().connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), server.port()));
    ws.set_option(websocket::stream_base::decorator(
        [](websocket::request_type& req) { req.set("X-Token", "abc"); }));
    ws.handshake("127.0.0.1", "/hub?id=7");

    ws.text(true);
    ws.write(asio::buffer(std::string("{\"protocol\":\"json\"}\x1e")));
    beast::flat_buffer buffer;
    ws.read(buffer);
    EXPECT_EQ(beast::buffers_to_string(buffer.data()), "echo:{\"protocol\":\"json\"}\x1e");

    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->upgradeRequest().query, "id=7");
    EXPECT_EQ(accepted->upgradeRequest().Header("x-token"), "abc");
    accepted->Close(1000, "bye");
    buffer.clear();
    beast::error_code ec;
    ws.read(buffer, ec);
    EXPECT_EQ(ec, websocket::error::closed);
    EXPECT_EQ(ws.reason().reason, "bye");
    EXPECT_EQ(closed.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
}

TEST(LoopbackServer, WebSocketDropLooksLikeALostNetwork) {
    LoopbackServer server;
    server.RouteWebSocket("/hub", [](std::shared_ptr<LoopbackWebSocket> socket) { socket->Drop(); });
    asio::io_context io;
    websocket::stream<tcp::socket> ws(io);
    ws.next_layer().connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), server.port()));
    ws.handshake("127.0.0.1", "/hub");
    beast::flat_buffer buffer;
    beast::error_code ec;
    ws.read(buffer, ec);
    EXPECT_TRUE(ec);
    EXPECT_NE(ec, websocket::error::closed);  // no close frame was sent
}

}  // namespace
}  // namespace Palquin::Testing
