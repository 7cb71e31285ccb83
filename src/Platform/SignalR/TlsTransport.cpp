/*
 * Supplies the TLS stream kind, the client context it runs on, and the makers that build the
 * shared request and socket classes over both. MakeTlsContext sets the certificate rules for all
 * connections that share it; Secure adds the part that differs per connection, the host name, and
 * runs the handshake.
 */
#include "Platform/SignalR/TransportStreams.h"

#include <boost/asio/ssl/context.hpp>
#include <boost/asio/ssl/host_name_verification.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <openssl/ssl.h>

namespace Palquin::Platform::SignalR::Transport {

namespace ssl = boost::asio::ssl;

namespace {

struct Tls {
    using Stream = boost::beast::ssl_stream<boost::beast::tcp_stream>;
    // Needs a non-null context; the object that owns the stream holds it in tls_.
    static Stream Make(boost::asio::io_context& io, ssl::context* tls) { return Stream(io, *tls); }
    // The server name goes out with the hello and the certificate must name that host.
    static boost::asio::awaitable<void> Secure(Stream& stream, const Endpoint& endpoint) {
        if (!SSL_set_tlsext_host_name(stream.native_handle(), endpoint.host.c_str()))
            throw Failure{"Could not set the TLS server name."};
        // Has to be in place before the handshake: verify_peer alone would accept a valid
        // certificate issued for another host.
        stream.set_verify_callback(ssl::host_name_verification(endpoint.host));
        boost::system::error_code ec;
        co_await stream.async_handshake(ssl::stream_base::client, Streams::Await(ec));
        if (ec) throw Failure{"TLS handshake with " + endpoint.hostHeader + " failed: " + Streams::Describe(ec)};
    }
};

}  // namespace

std::shared_ptr<ssl::context> MakeTlsContext(const std::string& extraPem) {
    auto context = std::make_shared<ssl::context>(ssl::context::tls_client);
    context->set_default_verify_paths();
    // Without this mode a client handshake goes through even when the certificate check fails.
    context->set_verify_mode(ssl::verify_peer);
    SSL_CTX_set_min_proto_version(context->native_handle(), TLS1_2_VERSION);
    // These authorities add to the system's and do not replace them.
    if (!extraPem.empty()) context->add_certificate_authority(boost::asio::buffer(extraPem));
    return context;
}

std::unique_ptr<HttpRequest> MakeTlsHttpRequest(boost::asio::io_context& io, std::shared_ptr<ssl::context> tls) {
    return std::make_unique<Streams::HttpRequestOver<Tls>>(io, std::move(tls));
}

std::unique_ptr<WebSocket> MakeTlsWebSocket(boost::asio::io_context& io, std::shared_ptr<ssl::context> tls) {
    return std::make_unique<Streams::WebSocketOver<Tls>>(io, std::move(tls));
}

}  // namespace Palquin::Platform::SignalR::Transport
