#pragma once

// A SignalR hub on the loopback server, scripted by tests: it answers negotiate,
// takes the WebSocket upgrade and the JSON handshake, records what each client
// sent (headers, query, invocations, pings, close), and on request pushes
// invocations or raw frames, pings, closes with or without an error, drops the
// socket, or refuses the next starts. Like a real hub it pings an idle client
// on its own (every 15 s unless set), answers an invocation that carries an id
// with a completion ("Unknown hub method '<name>'" unless scripted), answers a
// handshake it cannot use with an error before it closes, and closes (with a close
// message carrying an error) a connection that sends a record it cannot read. With
// an access check, negotiate and the upgrade are refused with 401 unless the check
// names the connection's owner, and pushes can go to one owner's connections.
//
//   LoopbackServer server;
//   LoopbackHub hub(server, "/signalr/game");
//   ... connect a HubConnection to hub.Url() ...
//   hub.WaitForHandshakes(1);
//   hub.Push("GameUpdated", boost::json::array{42});
//   EXPECT_EQ(hub.Connections().at(0).accessToken, "token-1");
//
// Threads: every member may be called from any thread. The server's own work
// runs on the loopback server's thread. Push and the Send* members go to the newest
// live client; PushWhere to every live client it picks.

#include "support/LoopbackServer.h"

#include "Platform/SignalR/HubProtocol.h"

#include <boost/json/array.hpp>
#include <boost/json/value.hpp>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Palquin::Testing {

// The answer of a test hub to a client's first record: none when it is a JSON
// handshake of version 1, else the error its reply carries before the hub closes.
std::optional<std::string> HandshakeRequestError(std::string_view record);

class LoopbackHub {
public:
    // What the hub saw of one WebSocket connection.
    struct Connection {
        LoopbackRequest upgrade;
        // Decoded from the upgrade's query.
        std::optional<std::string> id;
        std::optional<std::string> accessToken;
        // The upgrade's "UniqueId" and "Authorization" headers.
        std::optional<std::string> uniqueId;
        std::optional<std::string> authorization;
        bool handshaken = false;
        std::optional<Platform::SignalR::HandshakeRequest> handshake;
        std::vector<Platform::SignalR::InvocationMessage> invocations;
        std::vector<Platform::SignalR::CompletionMessage> completions;
        std::size_t pings = 0;
        std::optional<Platform::SignalR::CloseMessage> closeMessage;  // the client's close message
        bool open = true;
        bool noDelay = false;  // the accepted socket has TCP_NODELAY
        // Whom the access check said the connection belongs to (none without a check).
        std::optional<std::string> owner;
    };

    // The owner a start request (negotiate or upgrade) belongs to, or none to refuse it
    // with 401. Runs on the server thread without the hub's lock.
    using AccessCheck = std::function<std::optional<std::string>(const LoopbackRequest& request)>;

    static constexpr std::chrono::milliseconds DefaultWait{5000};

    LoopbackHub(LoopbackServer& server, std::string path);
    ~LoopbackHub();
    LoopbackHub(const LoopbackHub&) = delete;
    LoopbackHub& operator=(const LoopbackHub&) = delete;

    // "http://127.0.0.1:<port>" and the path.
    std::string Url() const;

    // The next `count` starts fail: negotiate answers `status`, or, for a client
    // that skips negotiate, the handshake is refused.
    void RefuseNextStarts(int count, int status = 503);
    // The handshake reply carries this error (none: accept).
    void SetHandshakeError(std::optional<std::string> error);
    // Negotiate answers this body instead of a fresh connection id and token.
    void SetNegotiateBody(std::optional<std::string> body);
    // Sends nothing back to the handshake, as a stalled server would.
    void SetHandshakeSilent(bool silent);
    // The hub's own pings to a client that was sent nothing for this long; for
    // connections handshaken from now on. Zero: none.
    void SetPingInterval(std::chrono::milliseconds interval);
    // The completion an invocation of `method` with an id gets: a result, or an error.
    void SetInvocationResult(const std::string& method, boost::json::value result);
    void SetInvocationError(const std::string& method, std::string error);

    // Every start from now on must pass `check`.
    void RequireAccess(AccessCheck check);

    // To the newest live handshaken client; false when there is none.
    bool Push(const std::string& target, const boost::json::array& arguments);
    // To every live handshaken client `to` picks; answers how many.
    std::size_t PushWhere(const std::function<bool(const Connection&)>& to, const std::string& target,
                          const boost::json::array& arguments);
    bool SendFrame(std::string bytes);  // one WebSocket message, sent as given
    bool SendFragments(std::vector<std::string> pieces);  // one message over several frames
    bool SendPing();
    bool SendClose(std::optional<std::string> error = std::nullopt);  // close message, then the close handshake
    // The TCP connection goes, without any close. From the call on the hub pushes nothing
    // more to that client, and NewestTraffic no longer names it.
    bool Drop();

    std::vector<LoopbackRequest> NegotiateRequests() const;
    std::vector<Connection> Connections() const;
    // The invocations of all connections, in arrival order, from index `from` on.
    std::vector<Platform::SignalR::InvocationMessage> Invocations(std::size_t from = 0) const;
    std::size_t InvocationCount() const;

    bool WaitForHandshakes(std::size_t count, std::chrono::milliseconds limit = DefaultWait) const;
    bool WaitForInvocations(std::size_t count, std::chrono::milliseconds limit = DefaultWait) const;
    bool WaitForPings(std::size_t count, std::chrono::milliseconds limit = DefaultWait) const;
    // Until every connection accepted so far has ended.
    bool WaitForAllClosed(std::chrono::milliseconds limit = DefaultWait) const;

    // What the hub read from and queued for the client it pushes to (the newest live
    // handshaken one); none without such a client. The tests' fences compare it with
    // the client's own count (HubConnection::traffic) to know that nothing is on its way.
    struct Traffic {
        std::size_t read = 0;    // messages read, the handshake included
        std::size_t queued = 0;  // messages queued to send, the handshake reply included (not keep-alive pings)
    };
    std::optional<Traffic> NewestTraffic() const;

private:
    struct State;
    std::shared_ptr<State> state_;
    LoopbackServer& server_;
    std::string path_;
};

}  // namespace Palquin::Testing
