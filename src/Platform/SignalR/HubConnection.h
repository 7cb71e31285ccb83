#pragma once

// A client connection to one SignalR hub: the WebSockets transport, the JSON hub
// protocol, an access-token provider, extra headers, handlers by method name with
// typed arguments, sends without a reply, keep-alive and closed notices. There is
// no automatic reconnect: after a close the owner starts again if it wants to.
//
//   auto connection = HubConnectionBuilder()
//       .WithUrl(url, [&](HttpConnectionOptions& o) { o.accessTokenProvider = [&] { return token; }; })
//       .Build();
//   connection->On<std::int64_t>("GameUpdated", [](std::int64_t gameId) { ... });
//   auto started = connection->StartAsync();   // co_await it in a Routine
//   connection->Send("PrivateMessageWereSeen", std::int64_t{42});
//
// Threads: every member may be called from any thread. Each connection runs its
// network work on one I/O thread of its own. Everything of the owner's that it
// calls (the token provider, handlers, closed notices, start results, the
// logger) is handed to the dispatcher given with WithDispatcher, in the order the
// connection meant to call it; the app gives the main-thread dispatcher, so
// handlers may touch app state. Without a dispatcher those calls run on the I/O
// thread itself: a handler must then post to the main thread on its own and must
// not block, as it holds up the connection's reading while it runs.
//
// Lifetime: destroying the connection closes its socket at once and calls
// nothing more: from the moment the destructor starts, every call still queued
// (on the I/O thread or in the dispatcher) is skipped, and the destructor waits
// for a call of the owner's that is already running on another thread. It may be
// destroyed from any thread, its own handlers included. Destroyed from a handler
// on the I/O thread it returns at once (it cannot wait for the handler it runs
// in) and the I/O thread finishes the teardown once that handler returns; the
// handler's code after the reset must not touch what the owner destroyed. With a
// dispatcher, destroy the connection on the dispatcher's thread.

#include "Platform/Engine/AsyncOperation.h"
#include "Platform/SignalR/HubArgument.h"

#include <boost/json/array.hpp>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace Palquin::Platform::SignalR {

enum class HubConnectionState { Disconnected, Connecting, Connected, Disconnecting };
const char* ToString(HubConnectionState state);

// The transports a connection may use; this client speaks WebSockets only.
enum class HttpTransportType { WebSockets = 1 };

enum class HubLogLevel { Debug, Information, Warning, Error };
using HubLogger = std::function<void(HubLogLevel level, const std::string& message)>;

using HubHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpConnectionOptions {
    // Asked at every start (through the dispatcher, if any); none or empty sends no token.
    std::function<std::optional<std::string>()> accessTokenProvider;
    // Sent with the negotiate request and the WebSocket upgrade. A name or value
    // with a line break or NUL is refused (logged and left out).
    HubHeaders headers;
    // Connect the WebSocket at once, without the negotiate request.
    bool skipNegotiation = false;
    // PEM certificates trusted besides the system's, for private test servers.
    // Certificates are always checked, with the host name.
    std::string extraTrustedCertificatesPem;
};

struct HubConnectionTimings {
    // A ping is sent when nothing else was sent for this long.
    std::chrono::milliseconds keepAliveInterval{15000};
    // Silence from the server for this long closes the connection with an error.
    std::chrono::milliseconds serverTimeout{30000};
    // Limit for each step of a start: negotiate, upgrade, hub handshake.
    std::chrono::milliseconds handshakeTimeout{15000};
    // A close the server does not complete in this time ends without it.
    std::chrono::milliseconds closeTimeout{5000};
};

// Runs a call of the connection where the owner wants it, later and in order:
// `dispatcher(call)` queues `call`. Called from the I/O thread.
using HubDispatcher = std::function<void(std::function<void()>)>;

// The time a connection measures its keep-alive, time-outs and closes by. Tests
// give a clock they advance by hand; without one the steady clock serves.
class HubClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    virtual ~HubClock() = default;
    // Any thread.
    virtual TimePoint Now() const = 0;
    // Calls `due` once, from any thread, as soon as Now() has reached `at` (at
    // once when it already has). Never early; a late call is harmless.
    virtual void WakeAt(TimePoint at, std::function<void()> due) = 0;
};

namespace Transport {
class Factory;
}

// What a connection is plugged into besides its server; each left empty keeps
// the default: calls on the I/O thread, the steady clock, the network.
struct HubConnectionHooks {
    HubDispatcher dispatcher;
    std::shared_ptr<HubClock> clock;
    std::shared_ptr<Transport::Factory> transport;
};

// The result of a start, set before the operation is done.
class HubStartOperation : public Engine::AsyncOperation {
public:
    bool succeeded() const { return succeeded_; }
    bool cancelled() const { return cancelled_; }
    // Why the start failed; empty on success.
    const std::string& error() const { return error_; }

    // Abandons the start if it is still running: it then completes as cancelled
    // and the connection goes back to disconnected. Any thread; no effect later.
    void Cancel();

private:
    friend class HubConnection;
    struct Control;
    std::shared_ptr<Control> control_;
    bool succeeded_ = false;
    bool cancelled_ = false;
    std::string error_;
};

class HubStopOperation : public Engine::AsyncOperation {
public:
    // A failure of the stop itself; none after a normal stop.
    const std::optional<std::string>& error() const { return error_; }

private:
    friend class HubConnection;
    std::optional<std::string> error_;
};

namespace Detail {

// Decodes each argument with HubArgument and calls `handler`; the index of the
// first argument that does not decode when one does not.
template <typename... Args, typename Handler, std::size_t... I>
std::optional<std::size_t> InvokeDecoded(const Handler& handler, [[maybe_unused]] const boost::json::array& arguments,
                                         std::index_sequence<I...>) {
    std::tuple<std::optional<Args>...> decoded{HubArgument<Args>::Decode(arguments[I])...};
    std::optional<std::size_t> bad;
    ((bad = (!bad && !std::get<I>(decoded)) ? std::optional<std::size_t>(I) : bad), ...);
    if (bad) return bad;
    handler(std::move(*std::get<I>(decoded))...);
    return std::nullopt;
}

}  // namespace Detail

// What a connection has sent and read on its current socket, for a caller that must
// know whether anything is still on its way (the tests' fences): compared with what
// the server says it read and sent on the same socket.
struct HubTraffic {
    std::uint64_t sendsPending = 0;  // Send calls not yet queued on the socket or refused
    std::uint64_t sent = 0;          // messages queued on the socket, the handshake included
    std::uint64_t received = 0;      // messages read and handed on, the handshake reply included
    // A start waits for a call it handed to the dispatcher (the token provider's answer):
    // only the owner's thread can move it on. Cleared on that thread as the call returns,
    // so from then on a connecting connection is waiting for its server alone.
    bool awaitingOwner = false;
    // The state just changed (connected, start failed, closed, a token asked of the
    // owner) and the notice that goes with it is not yet handed to the dispatcher. Read
    // state() first, then this: a caller that saw the new state and no notice pending
    // knows the notice is queued.
    bool noticePending = false;
};

class HubConnection {
public:
    using ClosedHandler = std::function<void(const std::optional<std::string>& error)>;
    // Returns the index of an argument that did not decode, or none when handled.
    using RawHandler = std::function<std::optional<std::size_t>(const boost::json::array& arguments)>;

    HubConnection(std::string url, HttpConnectionOptions options, HubConnectionTimings timings, HubLogger logger,
                  HubConnectionHooks hooks = {});
    ~HubConnection();
    HubConnection(const HubConnection&) = delete;
    HubConnection& operator=(const HubConnection&) = delete;

    HubConnectionState state() const;
    // The server's id for the current connection; none before negotiate or without it.
    std::optional<std::string> connectionId() const;
    const std::string& url() const { return url_; }
    // Any thread; the counts start again with each socket.
    HubTraffic traffic() const;

    // Starts from disconnected; from any other state the result is a failure.
    // `onDone` is called (through the dispatcher, if any) once the result is set.
    std::shared_ptr<HubStartOperation> StartAsync(std::function<void(const HubStartOperation&)> onDone = {});
    // Sends a close message and closes the socket; a start in progress is
    // abandoned. Completes once the connection is disconnected.
    std::shared_ptr<HubStopOperation> StopAsync();

    // Handlers for a server method, called in registration order. An invocation
    // whose argument count or values do not fit a handler is logged and skipped
    // for that handler; a method with no handler is ignored.
    template <typename... Args>
    void On(std::string method, std::type_identity_t<std::function<void(Args...)>> handler) {
        AddHandler(std::move(method), static_cast<int>(sizeof...(Args)),
                   [h = std::move(handler)](const boost::json::array& arguments) {
                       return Detail::InvokeDecoded<std::decay_t<Args>...>(h, arguments,
                                                                           std::index_sequence_for<Args...>{});
                   });
    }
    // Takes any number of arguments as they came.
    void OnRaw(std::string method, std::function<void(const boost::json::array&)> handler);
    void Remove(const std::string& method);

    // Fire and forget: an invocation without an id. Failures (not connected, a
    // broken socket) are logged, never thrown.
    template <typename... Args>
    void Send(std::string method, const Args&... arguments) {
        SendRaw(std::move(method), boost::json::array{HubArgument<std::decay_t<const Args&>>::Encode(arguments)...});
    }
    void SendRaw(std::string method, boost::json::array arguments);

    // Raised once per connection that started, after the state is disconnected:
    // with the error, or none after StopAsync or a close message without error.
    // A start may be made as soon as the state reads disconnected, before the
    // notice has run in the dispatcher; the notice then still belongs to the
    // connection that ended (the state it finds is the new start's), and it is
    // queued ahead of anything of the new start's, its token and its result.
    void OnClosed(ClosedHandler handler);
    // Raised after an automatic reconnect, which this client never makes; kept
    // so owners can subscribe as they would elsewhere.
    void OnReconnected(std::function<void(const std::optional<std::string>& connectionId)> handler);

private:
    void AddHandler(std::string method, int arity, RawHandler handler);

    struct Impl;
    std::string url_;
    std::unique_ptr<Impl> impl_;
};

// Builds a connection: URL, WebSockets transport, options, JSON protocol.
class HubConnectionBuilder {
public:
    HubConnectionBuilder& WithUrl(std::string url, std::function<void(HttpConnectionOptions&)> configure = {});
    HubConnectionBuilder& WithUrl(std::string url, HttpTransportType transports,
                                  std::function<void(HttpConnectionOptions&)> configure = {});
    // The JSON hub protocol is the only one and the default; kept for clarity at call sites.
    HubConnectionBuilder& AddJsonProtocol() { return *this; }
    HubConnectionBuilder& WithTimings(HubConnectionTimings timings);
    HubConnectionBuilder& WithLogger(HubLogger logger);
    HubConnectionBuilder& WithDispatcher(HubDispatcher dispatcher);
    HubConnectionBuilder& WithClock(std::shared_ptr<HubClock> clock);
    HubConnectionBuilder& WithTransport(std::shared_ptr<Transport::Factory> transport);
    std::unique_ptr<HubConnection> Build();

private:
    std::string url_;
    HttpConnectionOptions options_;
    HubConnectionTimings timings_;
    HubLogger logger_;
    HubConnectionHooks hooks_;
};

}  // namespace Palquin::Platform::SignalR
