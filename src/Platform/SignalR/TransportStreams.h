/*
 * Runs a connection as coroutines on one io_context. Post and Open both go through Connect, which
 * resolves, connects and secures the stream, and only then speak HTTP or do the WebSocket upgrade.
 * Up to that point a failed step throws Failure; on an open socket Read, Write and Close return
 * false and leave the error code to the caller. Abort may come while any of these is suspended, so
 * it both closes the socket and sets aborted_, which is checked once Connect is through.
 */
#pragma once

// The request and socket classes of the transport, written once over a stream
// kind and built twice: plain TCP in PlainTransport.cpp and TLS in
// TlsTransport.cpp, so the TLS code compiles apart from the plain code (and in
// parallel with it). Only those sources and WebSocketTransport.cpp include this.
//
// A stream kind K gives:
//   using Stream = ...;                                    // the socket stream
//   static Stream Make(io_context&, ssl::context*);        // a new unconnected stream
//   static awaitable<void> Secure(Stream&, const Endpoint&, Await); // after the TCP connect

#include "Platform/SignalR/WebSocketTransport.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

namespace Palquin::Platform::SignalR::Transport {

namespace Streams {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using boost::system::error_code;

// Makes an awaited operation store its result in `ec` instead of throwing. Each completion
// overwrites `ec`, so check it before the next await.
inline auto Await(error_code& ec) { return asio::redirect_error(asio::use_awaitable, ec); }

inline std::string Describe(const error_code& ec) {
    if (ec == asio::error::operation_aborted) return "cancelled";
    if (ec == beast::error::timeout) return "timed out";
    return ec.message();
}

// Resolves and connects the TCP socket, then secures the stream as its kind does.
template <typename Kind>
asio::awaitable<void> Connect(typename Kind::Stream& stream, tcp::resolver& resolver, const Endpoint& endpoint,
                              std::chrono::milliseconds timeout) {
    error_code ec;
    auto results = co_await resolver.async_resolve(endpoint.host, endpoint.port, Await(ec));
    if (ec) throw Failure{"Could not resolve " + endpoint.host + ": " + Describe(ec)};

    auto& tcpStream = beast::get_lowest_layer(stream);
    // One deadline covers the TCP connect and the Secure step together, as Secure sets none of its
    // own.
    tcpStream.expires_after(timeout);
    co_await tcpStream.async_connect(results, Await(ec));
    if (ec) throw Failure{"Could not connect to " + endpoint.hostHeader + ": " + Describe(ec)};
    // Sends small messages at once instead of holding them back to fill a packet. An error here
    // does not end the connect.
    tcpStream.socket().set_option(tcp::no_delay(true), ec);

    co_await Kind::Secure(stream, endpoint);
    // Lifts the deadline, or it would later cut off a healthy WebSocket, which keeps its own
    // timeouts. Post sets a fresh one.
    tcpStream.expires_never();
}

template <typename Kind>
class HttpRequestOver final : public HttpRequest {
public:
    HttpRequestOver(asio::io_context& io, std::shared_ptr<asio::ssl::context> tls)
        : tls_(std::move(tls)), resolver_(io), stream_(Kind::Make(io, tls_.get())) {}

    void Abort() override {
        aborted_ = true;
        resolver_.cancel();
        beast::get_lowest_layer(stream_).close();
    }

    asio::awaitable<HttpReply> Post(const Endpoint& endpoint, const Headers& headers,
                                    std::chrono::milliseconds timeout) override {
        co_await Connect<Kind>(stream_, resolver_, endpoint, timeout);
        // An Abort that falls between two steps of Connect finds no pending operation to end, and
        // a connect started after it opens the socket again. The flag catches that case.
        if (aborted_) throw Failure{"cancelled"};

        http::request<http::empty_body> request{http::verb::post, endpoint.target, 11};
        request.set(http::field::host, endpoint.hostHeader);
        // Set by hand because nothing here works out the length of the empty body. The caller's
        // headers follow and replace a field of the same name.
        request.set(http::field::content_length, "0");
        for (const auto& [name, value] : headers) request.set(name, value);

        error_code ec;
        // The write and the read share this one time limit.
        beast::get_lowest_layer(stream_).expires_after(timeout);
        co_await http::async_write(stream_, request, Await(ec));
        if (ec) throw Failure{"Negotiate request could not be sent: " + Describe(ec)};

        beast::flat_buffer buffer;
        http::response_parser<http::string_body> parser;
        // A reply body over 1 MiB (1 << 20 = 1048576 bytes) ends the read with an error.
        parser.body_limit(1 << 20);
        co_await http::async_read(stream_, buffer, parser, Await(ec));
        if (ec) throw Failure{"Negotiate reply could not be read: " + Describe(ec)};
        beast::get_lowest_layer(stream_).close();

        auto response = parser.release();
        co_return HttpReply{response.result_int(), std::move(response.body())};
    }

private:
    // Stays ahead of stream_: members are built in this order, and stream_ is made from
    // tls_.get().
    std::shared_ptr<asio::ssl::context> tls_;
    tcp::resolver resolver_;
    typename Kind::Stream stream_;
    bool aborted_ = false;
};

template <typename Kind>
class WebSocketOver final : public WebSocket {
public:
    WebSocketOver(asio::io_context& io, std::shared_ptr<asio::ssl::context> tls)
        : tls_(std::move(tls)), resolver_(io), ws_(Kind::Make(io, tls_.get())) {}

    void Abort() override {
        aborted_ = true;
        resolver_.cancel();
        beast::get_lowest_layer(ws_).close();
    }

    asio::awaitable<void> Open(const Endpoint& endpoint, const Headers& headers, std::chrono::milliseconds timeout,
                               std::size_t maxMessageSize) override {
        co_await Connect<Kind>(ws_.next_layer(), resolver_, endpoint, timeout);
        if (aborted_) throw Failure{"cancelled"};

        // Only the opening and closing handshakes are timed. A quiet connection is neither pinged
        // nor dropped here, so noticing a dead server is left to the caller.
        websocket::stream_base::timeout limits{};
        limits.handshake_timeout = timeout;
        limits.idle_timeout = websocket::stream_base::none();
        limits.keep_alive_pings = false;
        ws_.set_option(limits);
        // The stream keeps this function and runs it during the handshake, so it holds its own
        // copy of the headers.
        ws_.set_option(websocket::stream_base::decorator([headers](websocket::request_type& request) {
            for (const auto& [name, value] : headers) request.set(name, value);
        }));
        // A longer message makes Read fail.
        ws_.read_message_max(maxMessageSize);
        ws_.text(true);

        error_code ec;
        websocket::response_type response;
        co_await ws_.async_handshake(response, endpoint.hostHeader, endpoint.target, Await(ec));
        // The server answered, but not with an upgrade, so its status tells more than the error
        // code: a 401 gives "refused with HTTP 401.".
        if (ec == websocket::error::upgrade_declined)
            throw Failure{"WebSocket upgrade refused with HTTP " + std::to_string(response.result_int()) + "."};
        if (ec) throw Failure{"WebSocket upgrade failed: " + Describe(ec)};
    }

    asio::awaitable<bool> Read(beast::flat_buffer& buffer, error_code& ec) override {
        co_await ws_.async_read(buffer, Await(ec));
        co_return !ec;
    }

    // The buffer only points at `text`, so the string must stay alive and unchanged until the
    // write completes; start no second write before then.
    asio::awaitable<bool> Write(const std::string& text, error_code& ec) override {
        co_await ws_.async_write(asio::buffer(text), Await(ec));
        co_return !ec;
    }

    asio::awaitable<bool> Close(error_code& ec) override {
        co_await ws_.async_close(websocket::close_code::normal, Await(ec));
        co_return !ec;
    }

    // Gives code 0 and an empty text as long as no close frame has arrived.
    std::pair<int, std::string> closeReason() const override {
        const auto& reason = ws_.reason();
        return {static_cast<int>(reason.code), std::string(reason.reason.c_str())};
    }

private:
    std::shared_ptr<asio::ssl::context> tls_;
    tcp::resolver resolver_;
    websocket::stream<typename Kind::Stream> ws_;
    bool aborted_ = false;
};

}  // namespace Streams

}  // namespace Palquin::Platform::SignalR::Transport
