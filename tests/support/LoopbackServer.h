#pragma once

// An HTTP/1.1 and WebSocket server inside the test process, on 127.0.0.1 and an
// ephemeral port. Routes answer scripted replies; every request is logged for
// assertions. It runs on its own thread from construction to Stop() or destruction.
//
//   LoopbackServer server;
//   server.Route("GET", "/api/ping", LoopbackReply::Envelope(0, "ok", R"({"a":1})"));
//   ... send to server.Url("/api/ping?x=1") ...
//   EXPECT_EQ(server.Requests().at(0).query, "x=1");
//
// Threads: Route*, Requests and Stop may be called from any thread. Handlers and
// WebSocket callbacks run on the server thread, one at a time.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Palquin::Testing {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct LoopbackRequest {
    std::string method;
    std::string target;  // as sent: path plus '?' and query
    std::string path;
    std::string query;  // raw, without the '?'; empty when none
    HeaderList headers;  // in the order received, names as sent
    std::string body;    // raw bytes

    // The first header of that name, ignoring case.
    std::optional<std::string> Header(std::string_view name) const;
    bool HasHeader(std::string_view name) const { return Header(name).has_value(); }
};

// Holds back the replies given it until a test opens it, so a test decides
// when a slow server answers instead of waiting for a delay. Any thread.
class LoopbackGate {
public:
    void Open();
    bool isOpen() const;

private:
    friend class LoopbackServer;
    // Calls `wake` once it opens (at once if it is open); Forget stops that.
    std::uint64_t WhenOpen(std::function<void()> wake);
    void Forget(std::uint64_t id);

    mutable std::mutex mutex_;
    bool open_ = false;
    std::uint64_t next_ = 0;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> waiting_;
};

struct LoopbackReply {
    int status = 200;
    // Sent verbatim. Content-Length is added unless given (a wrong one makes a truncated
    // reply); a "Connection" header is sent as given and "close" ends the connection.
    HeaderList headers;
    std::string body;
    std::chrono::milliseconds delay{0};  // wait before answering (real time, server thread)
    bool closeWithoutReply = false;      // drop the connection after reading the request
    std::shared_ptr<LoopbackGate> gate;  // answer only once this is open (after the delay)

    static LoopbackReply Text(std::string body, int status = 200);
    static LoopbackReply Json(std::string body, int status = 200);
    // {"code":code,"message":"message","model":model}; `modelJson` is inserted raw.
    static LoopbackReply Envelope(int code, std::string_view message, std::string_view modelJson = "null",
                                  int status = 200);
    static LoopbackReply Status(int status);
    static LoopbackReply Close();

    LoopbackReply&& WithHeader(std::string name, std::string value) &&;
    LoopbackReply&& WithDelay(std::chrono::milliseconds value) &&;
    LoopbackReply&& WithGate(std::shared_ptr<LoopbackGate> value) &&;
};

// The JSON text of an envelope, for tests that build their own replies.
std::string EnvelopeJson(int code, std::string_view message, std::string_view modelJson = "null");

using LoopbackHandler = std::function<LoopbackReply(const LoopbackRequest&)>;

// One accepted WebSocket connection, seen message by message.
class LoopbackWebSocket {
public:
    virtual ~LoopbackWebSocket() = default;

    const LoopbackRequest& upgradeRequest() const { return upgrade_; }

    // Each may be called from any thread; the work is queued on the server thread.
    virtual void SendText(std::string message) = 0;
    virtual void SendBinary(std::string message) = 0;
    // One text message sent as several frames, one per piece.
    virtual void SendTextFragments(std::vector<std::string> pieces) = 0;
    // A close handshake with this status code and reason.
    virtual void Close(std::uint16_t code = 1000, std::string reason = {}) = 0;
    // Drops the TCP connection without a close frame, as a lost network would.
    virtual void Drop() = 0;
    virtual bool isOpen() const = 0;
    // From now on sends `message` whenever nothing was sent for `idle`, until the
    // connection ends (a server's keep-alive).
    virtual void KeepSending(std::string message, std::chrono::milliseconds idle) = 0;
    // Whether the accepted socket sends without waiting to fill a segment (TCP_NODELAY).
    virtual bool noDelay() const = 0;

    // Set these inside the accept handler; they run on the server thread.
    std::function<void(const std::string& message, bool binary)> onMessage;
    // Once, when the connection ends for any reason (close frame, drop, server stop).
    std::function<void()> onClosed;

protected:
    explicit LoopbackWebSocket(LoopbackRequest upgrade) : upgrade_(std::move(upgrade)) {}

private:
    LoopbackRequest upgrade_;
};

using LoopbackWebSocketHandler = std::function<void(std::shared_ptr<LoopbackWebSocket>)>;
// Looks at an upgrade request before it is accepted: a reply refuses it (sent as plain
// HTTP), none lets it through. Runs on the server thread.
using LoopbackUpgradeScreen = std::function<std::optional<LoopbackReply>(const LoopbackRequest& upgrade)>;

class LoopbackServer {
public:
    // Port 0 takes an ephemeral port; a fixed one is for the local server program.
    explicit LoopbackServer(std::uint16_t port = 0);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::uint16_t port() const;
    std::string BaseUrl() const;                          // "http://127.0.0.1:<port>"
    std::string Url(std::string_view pathAndQuery) const;  // BaseUrl() + pathAndQuery
    std::string WebSocketUrl(std::string_view pathAndQuery) const;  // "ws://127.0.0.1:<port>..."

    // What one connection may cost: the largest request body read (a larger one
    // is answered 413 and the connection closed) and how long a request may take
    // to arrive once its connection is open (then the connection is closed).
    // Defaults: 256 MiB and no limit. Set before requests come.
    void SetLimits(std::size_t maxBodyBytes, std::chrono::milliseconds idleReadTimeout);

    // Routes match the method exactly and the path (without query) exactly.
    // A later Route for the same method and path replaces the earlier one.
    void Route(std::string method, std::string path, LoopbackReply reply);
    void Route(std::string method, std::string path, LoopbackHandler handler);
    // Answers the replies in order; the last one repeats.
    void RouteSequence(std::string method, std::string path, std::vector<LoopbackReply> replies);
    void RemoveRoute(const std::string& method, const std::string& path);
    // Unrouted requests get this; 404 with an empty body unless set.
    void SetFallback(LoopbackReply reply);

    // A WebSocket upgrade request for `path` is accepted and handed to `handler`,
    // unless `screen` answers it with a refusal. A request for the path without an
    // upgrade falls through to the HTTP routes.
    void RouteWebSocket(std::string path, LoopbackWebSocketHandler handler, LoopbackUpgradeScreen screen = {});

    std::vector<LoopbackRequest> Requests() const;
    std::vector<LoopbackRequest> RequestsTo(std::string_view path) const;
    std::size_t RequestCount() const;
    std::optional<LoopbackRequest> LastRequest() const;
    void ClearRequests();
    // Blocks until at least `count` requests were logged or the time passed.
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(5)) const;
    // Connections accepted so far (a keep-alive client reuses one).
    std::size_t ConnectionCount() const;

    // Closes the listener and every connection, then joins the server thread. Idempotent.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Palquin::Testing
