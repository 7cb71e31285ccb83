#include "Platform/SignalR/WebSocketTransport.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/ssl/host_name_verification.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <openssl/ssl.h>

#include <type_traits>

namespace Palquin::Platform::SignalR::Transport {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using boost::system::error_code;

namespace {

inline auto Await(error_code& ec) { return asio::redirect_error(asio::use_awaitable, ec); }

using PlainStream = beast::tcp_stream;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;

std::string Describe(const error_code& ec) {
    if (ec == asio::error::operation_aborted) return "cancelled";
    if (ec == beast::error::timeout) return "timed out";
    return ec.message();
}

// Resolves and connects the TCP socket, then the TLS session when the stream has one.
template <typename Stream>
asio::awaitable<void> Connect(Stream& stream, tcp::resolver& resolver, const Endpoint& endpoint,
                              std::chrono::milliseconds timeout) {
    error_code ec;
    auto results = co_await resolver.async_resolve(endpoint.host, endpoint.port, Await(ec));
    if (ec) throw Failure{"Could not resolve " + endpoint.host + ": " + Describe(ec)};

    auto& tcpStream = beast::get_lowest_layer(stream);
    tcpStream.expires_after(timeout);
    co_await tcpStream.async_connect(results, Await(ec));
    if (ec) throw Failure{"Could not connect to " + endpoint.hostHeader + ": " + Describe(ec)};
    tcpStream.socket().set_option(tcp::no_delay(true), ec);

    if constexpr (std::is_same_v<Stream, TlsStream>) {
        if (!SSL_set_tlsext_host_name(stream.native_handle(), endpoint.host.c_str()))
            throw Failure{"Could not set the TLS server name."};
        stream.set_verify_callback(ssl::host_name_verification(endpoint.host));
        co_await stream.async_handshake(ssl::stream_base::client, Await(ec));
        if (ec) throw Failure{"TLS handshake with " + endpoint.hostHeader + " failed: " + Describe(ec)};
    }
    tcpStream.expires_never();
}

template <typename Stream>
class HttpRequestOver final : public HttpRequest {
public:
    HttpRequestOver(asio::io_context& io, std::shared_ptr<ssl::context> tls)
        : tls_(std::move(tls)), resolver_(io), stream_(MakeStream(io)) {}

    void Abort() override {
        aborted_ = true;
        resolver_.cancel();
        beast::get_lowest_layer(stream_).close();
    }

    asio::awaitable<HttpReply> Post(const Endpoint& endpoint, const Headers& headers,
                                    std::chrono::milliseconds timeout) override {
        co_await Connect(stream_, resolver_, endpoint, timeout);
        if (aborted_) throw Failure{"cancelled"};

        http::request<http::empty_body> request{http::verb::post, endpoint.target, 11};
        request.set(http::field::host, endpoint.hostHeader);
        request.set(http::field::content_length, "0");
        for (const auto& [name, value] : headers) request.set(name, value);

        error_code ec;
        beast::get_lowest_layer(stream_).expires_after(timeout);
        co_await http::async_write(stream_, request, Await(ec));
        if (ec) throw Failure{"Negotiate request could not be sent: " + Describe(ec)};

        beast::flat_buffer buffer;
        http::response_parser<http::string_body> parser;
        parser.body_limit(1 << 20);
        co_await http::async_read(stream_, buffer, parser, Await(ec));
        if (ec) throw Failure{"Negotiate reply could not be read: " + Describe(ec)};
        beast::get_lowest_layer(stream_).close();

        auto response = parser.release();
        co_return HttpReply{response.result_int(), std::move(response.body())};
    }

private:
    Stream MakeStream(asio::io_context& io) {
        if constexpr (std::is_same_v<Stream, TlsStream>) {
            return Stream(io, *tls_);
        } else {
            return Stream(io);
        }
    }

    std::shared_ptr<ssl::context> tls_;
    tcp::resolver resolver_;
    Stream stream_;
    bool aborted_ = false;
};

template <typename Stream>
class WebSocketOver final : public WebSocket {
public:
    WebSocketOver(asio::io_context& io, std::shared_ptr<ssl::context> tls)
        : tls_(std::move(tls)), resolver_(io), ws_(MakeStream(io)) {}

    void Abort() override {
        aborted_ = true;
        resolver_.cancel();
        beast::get_lowest_layer(ws_).close();
    }

    asio::awaitable<void> Open(const Endpoint& endpoint, const Headers& headers, std::chrono::milliseconds timeout,
                               std::size_t maxMessageSize) override {
        co_await Connect(ws_.next_layer(), resolver_, endpoint, timeout);
        if (aborted_) throw Failure{"cancelled"};

        websocket::stream_base::timeout limits{};
        limits.handshake_timeout = timeout;
        limits.idle_timeout = websocket::stream_base::none();
        limits.keep_alive_pings = false;
        ws_.set_option(limits);
        ws_.set_option(websocket::stream_base::decorator([headers](websocket::request_type& request) {
            for (const auto& [name, value] : headers) request.set(name, value);
        }));
        ws_.read_message_max(maxMessageSize);
        ws_.text(true);

        error_code ec;
        websocket::response_type response;
        co_await ws_.async_handshake(response, endpoint.hostHeader, endpoint.target, Await(ec));
        if (ec == websocket::error::upgrade_declined)
            throw Failure{"WebSocket upgrade refused with HTTP " + std::to_string(response.result_int()) + "."};
        if (ec) throw Failure{"WebSocket upgrade failed: " + Describe(ec)};
    }

    asio::awaitable<bool> Read(beast::flat_buffer& buffer, error_code& ec) override {
        co_await ws_.async_read(buffer, Await(ec));
        co_return !ec;
    }

    asio::awaitable<bool> Write(const std::string& text, error_code& ec) override {
        co_await ws_.async_write(asio::buffer(text), Await(ec));
        co_return !ec;
    }

    asio::awaitable<bool> Close(error_code& ec) override {
        co_await ws_.async_close(websocket::close_code::normal, Await(ec));
        co_return !ec;
    }

    std::pair<int, std::string> closeReason() const override {
        const auto& reason = ws_.reason();
        return {static_cast<int>(reason.code), std::string(reason.reason.c_str())};
    }

private:
    Stream MakeStream(asio::io_context& io) {
        if constexpr (std::is_same_v<Stream, TlsStream>) {
            return Stream(io, *tls_);
        } else {
            return Stream(io);
        }
    }

    std::shared_ptr<ssl::context> tls_;
    tcp::resolver resolver_;
    websocket::stream<Stream> ws_;
    bool aborted_ = false;
};

}  // namespace

std::shared_ptr<ssl::context> MakeTlsContext(const std::string& extraPem) {
    auto context = std::make_shared<ssl::context>(ssl::context::tls_client);
    context->set_default_verify_paths();
    context->set_verify_mode(ssl::verify_peer);
    SSL_CTX_set_min_proto_version(context->native_handle(), TLS1_2_VERSION);
    if (!extraPem.empty()) context->add_certificate_authority(asio::buffer(extraPem));
    return context;
}

std::unique_ptr<HttpRequest> MakeHttpRequest(asio::io_context& io, bool secure, std::shared_ptr<ssl::context> tls) {
    if (secure) return std::make_unique<HttpRequestOver<TlsStream>>(io, std::move(tls));
    return std::make_unique<HttpRequestOver<PlainStream>>(io, std::move(tls));
}

std::unique_ptr<WebSocket> MakeWebSocket(asio::io_context& io, bool secure, std::shared_ptr<ssl::context> tls) {
    if (secure) return std::make_unique<WebSocketOver<TlsStream>>(io, std::move(tls));
    return std::make_unique<WebSocketOver<PlainStream>>(io, std::move(tls));
}

namespace {

class Network final : public Factory {
public:
    std::unique_ptr<HttpRequest> MakeHttpRequest(asio::io_context& io, bool secure,
                                                 std::shared_ptr<ssl::context> tls) override {
        return Transport::MakeHttpRequest(io, secure, std::move(tls));
    }
    std::unique_ptr<WebSocket> MakeWebSocket(asio::io_context& io, bool secure,
                                             std::shared_ptr<ssl::context> tls) override {
        return Transport::MakeWebSocket(io, secure, std::move(tls));
    }
};

}  // namespace

std::shared_ptr<Factory> NetworkFactory() {
    static const auto network = std::make_shared<Network>();
    return network;
}

}  // namespace Palquin::Platform::SignalR::Transport
