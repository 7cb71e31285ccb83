#pragma once

// The socket layer of the hub client: a WebSocket over TCP or TLS, and the one
// HTTP request of a start (negotiate). It only moves bytes; the protocol lives
// in HubProtocol. Only the hub client's own sources include this header.
//
// Threads: every call on the I/O thread that owns the io_context.
//
// Tests hand a connection their own Factory to script the server end without a
// network: the connection makes every request and socket through it.

#include "Platform/SignalR/Negotiation.h"

#include <boost/asio/awaitable.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/system/error_code.hpp>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Only the TLS transport's own source needs the whole TLS context.
namespace boost::asio::ssl {
class context;
}

namespace Palquin::Platform::SignalR::Transport {

using Headers = std::vector<std::pair<std::string, std::string>>;

// A client TLS context that checks certificates against the system's
// authorities (and `extraPem`, when given) and refuses anything below TLS 1.2.
// Throws boost::system::system_error when `extraPem` does not load.
std::shared_ptr<boost::asio::ssl::context> MakeTlsContext(const std::string& extraPem);

// Where a step of a start went wrong, in words for the start's error.
struct Failure {
    std::string message;
};

struct HttpReply {
    unsigned status = 0;
    std::string body;
};

// Something that can be torn down from outside while it is in use: Abort()
// closes the socket so pending operations end at once with an error.
class Abortable {
public:
    virtual ~Abortable() = default;
    virtual void Abort() = 0;
};

class HttpRequest : public Abortable {
public:
    // POST with an empty body; throws Failure.
    virtual boost::asio::awaitable<HttpReply> Post(const Endpoint& endpoint, const Headers& headers,
                                                   std::chrono::milliseconds timeout) = 0;
};

class WebSocket : public Abortable {
public:
    // Connects, upgrades and sets text frames; throws Failure.
    virtual boost::asio::awaitable<void> Open(const Endpoint& endpoint, const Headers& headers,
                                              std::chrono::milliseconds timeout, std::size_t maxMessageSize) = 0;
    // One message (all its frames) appended to `buffer`; false with `error` set when it failed.
    virtual boost::asio::awaitable<bool> Read(boost::beast::flat_buffer& buffer, boost::system::error_code& error) = 0;
    virtual boost::asio::awaitable<bool> Write(const std::string& text, boost::system::error_code& error) = 0;
    // The close handshake with a normal closure.
    virtual boost::asio::awaitable<bool> Close(boost::system::error_code& error) = 0;
    // The code and reason of the close frame the server sent, if it sent one.
    virtual std::pair<int, std::string> closeReason() const = 0;
};

std::unique_ptr<HttpRequest> MakeHttpRequest(boost::asio::io_context& io, bool secure,
                                             std::shared_ptr<boost::asio::ssl::context> tls);
std::unique_ptr<WebSocket> MakeWebSocket(boost::asio::io_context& io, bool secure,
                                         std::shared_ptr<boost::asio::ssl::context> tls);

// The two halves behind them: plain TCP and TLS over TCP, each in its own source
// (PlainTransport.cpp, TlsTransport.cpp), so they compile apart.
std::unique_ptr<HttpRequest> MakePlainHttpRequest(boost::asio::io_context& io);
std::unique_ptr<WebSocket> MakePlainWebSocket(boost::asio::io_context& io);
std::unique_ptr<HttpRequest> MakeTlsHttpRequest(boost::asio::io_context& io,
                                                std::shared_ptr<boost::asio::ssl::context> tls);
std::unique_ptr<WebSocket> MakeTlsWebSocket(boost::asio::io_context& io, std::shared_ptr<boost::asio::ssl::context> tls);

// Makes the requests and sockets of a connection; called on its I/O thread. The
// TLS context is given only for secure endpoints.
class Factory {
public:
    virtual ~Factory() = default;
    virtual std::unique_ptr<HttpRequest> MakeHttpRequest(boost::asio::io_context& io, bool secure,
                                                         std::shared_ptr<boost::asio::ssl::context> tls) = 0;
    virtual std::unique_ptr<WebSocket> MakeWebSocket(boost::asio::io_context& io, bool secure,
                                                     std::shared_ptr<boost::asio::ssl::context> tls) = 0;
};

// TCP and TLS over the network: the functions above.
std::shared_ptr<Factory> NetworkFactory();

}  // namespace Palquin::Platform::SignalR::Transport
