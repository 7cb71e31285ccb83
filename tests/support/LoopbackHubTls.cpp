/*
 * Runs a small SignalR hub behind TLS and counts how far clients get with it. For a connection,
 * Serve wraps the socket and registers a closer with the listener, Talk does the TLS handshake and
 * answers HTTP requests, and after an upgrade Hub takes the JSON handshake and then ignores what
 * follows. The two counters are atomic because the sessions raise them while test threads read
 * them. Errors end a session quietly instead of throwing.
 */
#include "support/LoopbackHubTls.h"

#include "support/LoopbackHub.h"
#include "support/LoopbackTlsListener.h"

#include "Platform/SignalR/HubProtocol.h"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <atomic>

namespace Palquin::Testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

namespace {
// Makes an awaited operation hand back its error code as the first tuple element, so a client that
// drops the line ends one session by co_return and not by an exception.
constexpr auto NoThrow = asio::as_tuple(asio::use_awaitable);
using Stream = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;
}  // namespace

struct LoopbackHubTls::Impl {
    std::atomic<std::size_t> negotiations{0};
    std::atomic<std::size_t> handshakes{0};
    LoopbackTlsListener listener;  // last: it stops before the counters go

    explicit Impl(const std::string& subjectAltName) : listener(subjectAltName) {}

    asio::awaitable<void> Serve(tcp::socket socket) {
        // The stream lives in this coroutine's frame and the tracked closer holds a reference to
        // it. Forget must therefore run after Talk has ended and before this frame goes, or the
        // listener would keep a closer for a dead stream.
        Stream ws(std::move(socket), listener.tls());
        const auto id = listener.Track([&ws] { beast::get_lowest_layer(ws).close(); });
        co_await Talk(ws);
        listener.Forget(id);
    }

    asio::awaitable<void> Talk(Stream& ws) {
        auto& stream = ws.next_layer();
        auto [handshakeError] = co_await stream.async_handshake(ssl::stream_base::server, NoThrow);
        if (handshakeError) co_return;  // the client refused our certificate, as it should when untrusted

        // Shared by all requests on the connection, since a read may already have taken in bytes
        // of the next request.
        beast::flat_buffer buffer;
        for (;;) {
            http::request<http::string_body> request;
            auto [readError, n] = co_await http::async_read(stream, buffer, request, NoThrow);
            if (readError) co_return;
            // The upgrade arrives as an ordinary request that is already parsed, so it is passed
            // to async_accept; a plain accept would wait for a second one. From here the
            // connection belongs to Hub and does not return to HTTP.
            if (websocket::is_upgrade(request)) {
                auto [acceptError] = co_await ws.async_accept(request, NoThrow);
                if (acceptError) co_return;
                co_await Hub(ws);
                co_return;
            }
            http::response<http::string_body> response{http::status::not_found, request.version()};
            // A substring match, so "/hub/negotiate?negotiateVersion=1" counts as well. Other
            // requests keep the 404 set above.
            if (request.method() == http::verb::post && request.target().find("/negotiate") != beast::string_view::npos) {
                ++negotiations;
                response.result(http::status::ok);
                response.set(http::field::content_type, "application/json");
                response.body() =
                    R"({"connectionId":"c","connectionToken":"t","negotiateVersion":1,"availableTransports":[)"
                    R"({"transport":"WebSockets","transferFormats":["Text"]}]})";
            }
            response.keep_alive(request.keep_alive());
            response.prepare_payload();
            auto [writeError, written] = co_await http::async_write(stream, response, NoThrow);
            if (writeError || !request.keep_alive()) co_return;
        }
    }

    asio::awaitable<void> Hub(Stream& ws) {
        Platform::SignalR::RecordReader reader;
        bool handshaken = false;
        for (;;) {
            // The buffer is new for each message, while the reader and the handshaken flag last
            // for the whole connection.
            beast::flat_buffer buffer;
            auto [ec, n] = co_await ws.async_read(buffer, NoThrow);
            if (ec) co_return;
            std::vector<std::string> records;
            reader.Feed(beast::buffers_to_string(buffer.data()), records);
            for (const auto& record : records) {
                if (handshaken) continue;
                // A handshake it cannot use gets an error and the close, as on the plain hub.
                auto error = HandshakeRequestError(record);
                auto reply = Platform::SignalR::WriteHandshakeResponse(error);
                auto [writeError, written] = co_await ws.async_write(asio::buffer(reply), NoThrow);
                if (writeError) co_return;
                if (error) {
                    co_await ws.async_close(websocket::close_code::normal, NoThrow);
                    co_return;
                }
                // Set after an accepted handshake has been answered, so a refused one is not
                // counted and later records on this connection are skipped.
                handshaken = true;
                ++handshakes;
            }
        }
    }
};

LoopbackHubTls::LoopbackHubTls(std::string subjectAltName) : impl_(std::make_unique<Impl>(subjectAltName)) {
    // The lambda holds a raw pointer to Impl, which works because Impl owns the listener that
    // calls it.
    impl_->listener.Start([impl = impl_.get()](tcp::socket socket) { return impl->Serve(std::move(socket)); });
}

LoopbackHubTls::~LoopbackHubTls() = default;

std::string LoopbackHubTls::Url() const {
    return "https://127.0.0.1:" + std::to_string(impl_->listener.port()) + "/hub";
}

const std::string& LoopbackHubTls::certificatePem() const { return impl_->listener.certificatePem(); }

std::size_t LoopbackHubTls::negotiations() const { return impl_->negotiations.load(); }

std::size_t LoopbackHubTls::handshakes() const { return impl_->handshakes.load(); }

}  // namespace Palquin::Testing
