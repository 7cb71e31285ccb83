/*
 * Picks the TLS or the plain maker by the `secure` flag and wraps that choice in a Factory, so a
 * connection can be given another one in its place. The plain path drops the context.
 */
#include "Platform/SignalR/WebSocketTransport.h"

namespace Palquin::Platform::SignalR::Transport {

namespace asio = boost::asio;
namespace ssl = asio::ssl;

std::unique_ptr<HttpRequest> MakeHttpRequest(asio::io_context& io, bool secure, std::shared_ptr<ssl::context> tls) {
    if (secure) return MakeTlsHttpRequest(io, std::move(tls));
    return MakePlainHttpRequest(io);
}

std::unique_ptr<WebSocket> MakeWebSocket(asio::io_context& io, bool secure, std::shared_ptr<ssl::context> tls) {
    if (secure) return MakeTlsWebSocket(io, std::move(tls));
    return MakePlainWebSocket(io);
}

namespace {

class Network final : public Factory {
public:
    std::unique_ptr<HttpRequest> MakeHttpRequest(asio::io_context& io, bool secure,
                                                 std::shared_ptr<ssl::context> tls) override {
        // Qualified on purpose: the bare name would find this member first and call itself without
        // end.
        return Transport::MakeHttpRequest(io, secure, std::move(tls));
    }
    std::unique_ptr<WebSocket> MakeWebSocket(asio::io_context& io, bool secure,
                                             std::shared_ptr<ssl::context> tls) override {
        return Transport::MakeWebSocket(io, secure, std::move(tls));
    }
};

}  // namespace

std::shared_ptr<Factory> NetworkFactory() {
    // One instance serves all callers, as it holds no state; the static is built once even when
    // threads race.
    static const auto network = std::make_shared<Network>();
    return network;
}

}  // namespace Palquin::Platform::SignalR::Transport
