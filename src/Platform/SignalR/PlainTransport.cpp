/*
 * Fills in the stream kind for unencrypted connections and hands out the shared request and socket
 * classes built over it.
 */
#include "Platform/SignalR/TransportStreams.h"

namespace Palquin::Platform::SignalR::Transport {

namespace {

struct Plain {
    using Stream = boost::beast::tcp_stream;
    // The context goes unused here; the makers below pass null for it.
    static Stream Make(boost::asio::io_context& io, boost::asio::ssl::context*) { return Stream(io); }
    static boost::asio::awaitable<void> Secure(Stream&, const Endpoint&) { co_return; }
};

}  // namespace

std::unique_ptr<HttpRequest> MakePlainHttpRequest(boost::asio::io_context& io) {
    return std::make_unique<Streams::HttpRequestOver<Plain>>(io, nullptr);
}

std::unique_ptr<WebSocket> MakePlainWebSocket(boost::asio::io_context& io) {
    return std::make_unique<Streams::WebSocketOver<Plain>>(io, nullptr);
}

}  // namespace Palquin::Platform::SignalR::Transport
