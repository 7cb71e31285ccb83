/*
 * Scripts the server side of a SignalR conversation over JSON and records what clients send. A
 * start goes through Negotiate, then the upgrade check, then Accept, which stores a Live entry and
 * hooks its socket's callbacks to Receive; a client may also skip negotiate and open the WebSocket
 * directly. Receive takes the first record as the handshake and later ones as hub messages. The
 * public methods called by tests and the server's callbacks meet in one shared State under a
 * single mutex, and its condition variable wakes the Wait methods when something is recorded.
 * Pushes pick their sockets under that mutex and send after releasing it.
 */
#include "support/LoopbackHub.h"

#include <boost/url/parse_query.hpp>

#include <map>
#include <utility>

namespace Palquin::Testing {

namespace SignalR = Platform::SignalR;

// The checks run in order and the first failure decides the text, so a request with both a wrong
// protocol and a wrong version reports only the protocol. For example, "json" with version 2 gives
// "The server does not support version 2 of the 'json' protocol."
std::optional<std::string> HandshakeRequestError(std::string_view record) {
    auto request = SignalR::ParseHandshakeRequest(record);
    if (!request) return std::string("Handshake request is not valid.");
    if (request->protocol != "json") return "The protocol '" + request->protocol + "' is not supported.";
    if (request->version != 1)
        return "The server does not support version " + std::to_string(request->version) + " of the 'json' protocol.";
    return std::nullopt;
}

// Owned by the hub through a shared_ptr, while route handlers and socket callbacks hold only
// weak_ptrs. A callback that comes after the hub is gone fails to lock its pointer and does not
// touch freed state.
struct LoopbackHub::State {
    struct Live {
        Connection record;
        std::shared_ptr<LoopbackWebSocket> socket;
        SignalR::RecordReader reader;
        Traffic traffic;
        // Drop was asked for: the socket shuts on the server's thread a moment later, and
        // from now on nothing is pushed to it, and the fences see no live client here.
        bool dropped = false;
    };

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    // In order of acceptance and never erased, so closed connections stay visible to tests. The
    // unique_ptr keeps each Live at a fixed address when the vector grows, which the raw pointers
    // in the socket callbacks rely on.
    std::vector<std::unique_ptr<Live>> connections;
    std::vector<LoopbackRequest> negotiations;
    std::vector<SignalR::InvocationMessage> invocations;
    // One budget shared by negotiate and by handshakes of clients that came without an id.
    int refusals = 0;
    int refusalStatus = 503;
    std::optional<std::string> handshakeError;
    std::optional<std::string> negotiateBody;
    bool silent = false;
    std::size_t issued = 0;
    std::chrono::milliseconds pingInterval{15000};
    struct Answer {
        std::optional<boost::json::value> result;
        std::optional<std::string> error;
    };
    std::map<std::string, Answer> answers;
    AccessCheck access;

    struct Admission {
        bool allowed = true;
        std::optional<std::string> owner;  // by the access check, when there is one
    };
    // Called without the lock: the check may take its own.
    Admission Admit(const LoopbackRequest& request) {
        // Copied under the lock and called after it, so RequireAccess may replace the check while
        // this copy still runs.
        AccessCheck check;
        {
            std::lock_guard lock(mutex);
            check = access;
        }
        if (!check) return {};
        auto owner = check(request);
        return {owner.has_value(), owner};
    }

    // The predicate runs with the mutex held, so it must read the state directly and not call a
    // locking member. A condition that already holds returns at once; on timeout the result is the
    // predicate's last value.
    template <typename Predicate>
    bool Wait(std::chrono::milliseconds limit, Predicate predicate) const {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, limit, [&] { return predicate(); });
    }

    // Caller holds the lock.
    Live* NewestLive() const {
        // Walks backwards because the newest connection is last; a newer one that has closed, was
        // dropped or has not finished its handshake is passed over for an older one.
        for (auto it = connections.rbegin(); it != connections.rend(); ++it)
            if ((*it)->record.open && (*it)->record.handshaken && !(*it)->dropped) return it->get();
        return nullptr;
    }

    // The newest live client's socket, with `messages` more counted as queued for it.
    std::shared_ptr<LoopbackWebSocket> Newest(std::size_t messages = 0) const {
        // Choosing the client and raising its count happen under one lock, before the caller
        // sends. The queued count therefore already includes a message by the time the client can
        // read it.
        std::lock_guard lock(mutex);
        auto* live = NewestLive();
        if (!live) return nullptr;
        live->traffic.queued += messages;
        return live->socket;
    }

    LoopbackReply Negotiate(const LoopbackRequest& request) {
        {
            // Recorded before any check, so NegotiateRequests also lists the starts that are
            // refused.
            std::lock_guard lock(mutex);
            negotiations.push_back(request);
            changed.notify_all();
        }
        if (!Admit(request).allowed) return LoopbackReply::Status(401);
        std::lock_guard lock(mutex);
        // Comes after the access check, so a 401 does not use up a refusal. After
        // RefuseNextStarts(2), two admitted requests get the status and the third goes on.
        if (refusals > 0) {
            --refusals;
            return LoopbackReply::Status(refusalStatus);
        }
        if (negotiateBody) return LoopbackReply::Json(*negotiateBody);
        // Only replies built here advance the counter: refused starts and scripted bodies leave it
        // alone, so the first client to get this far receives conn-1 and token-1.
        auto n = std::to_string(++issued);
        return LoopbackReply::Json(R"({"connectionId":"conn-)" + n + R"(","connectionToken":"token-)" + n +
                                   R"(","negotiateVersion":1,"availableTransports":[)"
                                   R"({"transport":"WebSockets","transferFormats":["Text","Binary"]}]})");
    }

    // Server thread.
    void Accept(const std::shared_ptr<LoopbackWebSocket>& socket, const std::weak_ptr<State>& self) {
        // Filled in before it joins the list, while no other thread can reach it, so these writes
        // need no lock.
        auto live = std::make_unique<Live>();
        live->socket = socket;
        auto& record = live->record;
        record.upgrade = socket->upgradeRequest();
        // The upgrade route's own check keeps only the yes or no, so the check is asked again here
        // to learn the owner.
        record.owner = Admit(record.upgrade).owner;
        // A query that does not parse leaves id and accessToken empty; if a key is repeated, its
        // last value wins.
        if (auto query = boost::urls::parse_query(record.upgrade.query)) {
            for (const auto& param : *query) {
                if (param.key == "id") record.id = std::string(param.value);
                if (param.key == "access_token") record.accessToken = std::string(param.value);
            }
        }
        record.noDelay = socket->noDelay();
        record.uniqueId = record.upgrade.Header("UniqueId");
        record.authorization = record.upgrade.Header("Authorization");
        // Taken before the move below; moving the unique_ptr hands over ownership but leaves the
        // object where it is.
        Live* raw = live.get();
        {
            std::lock_guard lock(mutex);
            connections.push_back(std::move(live));
            changed.notify_all();
        }
        // The weak pointer avoids a cycle, since the state owns the socket and the socket owns
        // this callback. `raw` is used only once the lock has shown that the state, and with it
        // the Live, still exists.
        socket->onMessage = [self, raw](const std::string& message, bool) {
            if (auto state = self.lock()) state->Receive(*raw, message);
        };
        socket->onClosed = [self, raw] {
            if (auto state = self.lock()) {
                std::lock_guard lock(state->mutex);
                raw->record.open = false;
                state->changed.notify_all();
            }
        };
    }

    // Server thread.
    void Receive(Live& live, const std::string& message) {
        std::vector<std::string> records;
        std::vector<std::string> replies;
        bool closeAfter = false;
        {
            std::lock_guard lock(mutex);
            // Counts WebSocket messages, not records: one message carrying three records adds one.
            ++live.traffic.read;
            // A failed feed ends the connection, but the records already handed out are still
            // handled first.
            if (!live.reader.Feed(message, records)) closeAfter = true;
            for (const auto& text : records) {
                auto& record = live.record;
                // The stored request doubles as the phase marker: while it is empty the next
                // record is taken as the handshake.
                if (!record.handshake) {
                    record.handshake = SignalR::ParseHandshakeRequest(text);
                    if (auto bad = HandshakeRequestError(text)) {
                        replies.push_back(SignalR::WriteHandshakeResponse(bad));
                        closeAfter = true;
                        break;
                    }
                    // `handshaken` stays false, so pushes and WaitForHandshakes pass this client
                    // over, yet its later records are read as hub messages. An unusable request is
                    // still answered, because that check comes first.
                    if (silent) continue;
                    std::optional<std::string> error = handshakeError;
                    // A client with an id is left out because its refusal belongs to negotiate. A
                    // scripted error takes precedence and does not use up a refusal.
                    if (!error && !record.id && refusals > 0) {
                        --refusals;
                        error = "Refused by the test hub.";
                    }
                    replies.push_back(SignalR::WriteHandshakeResponse(error));
                    if (error) {
                        closeAfter = true;
                        break;
                    }
                    record.handshaken = true;
                    // The interval is read once, here, so a later SetPingInterval does not reach
                    // this connection.
                    if (pingInterval.count() > 0) live.socket->KeepSending(SignalR::WritePing(), pingInterval);
                    continue;
                }
                auto parsed = SignalR::ParseMessage(text);
                auto* hubMessage = std::get_if<SignalR::HubMessage>(&parsed);
                if (!hubMessage) {
                    // A real hub ends a connection that sends what it cannot read.
                    replies.push_back(SignalR::WriteClose(std::string("Connection closed with an error.")));
                    closeAfter = true;
                    break;
                }
                if (auto* invocation = std::get_if<SignalR::InvocationMessage>(hubMessage)) {
                    // An invocation without an id gets no reply but is recorded below all the
                    // same.
                    if (invocation->invocationId) {
                        // The caller waits for this; a real hub never leaves it waiting.
                        auto it = answers.find(invocation->target);
                        if (it == answers.end()) {
                            replies.push_back(SignalR::WriteCompletion(
                                *invocation->invocationId, std::nullopt,
                                "Unknown hub method '" + invocation->target + "'"));
                        } else {
                            replies.push_back(SignalR::WriteCompletion(*invocation->invocationId, it->second.result,
                                                                       it->second.error));
                        }
                    }
                    // Kept twice: per connection, and in one hub-wide list that holds the arrival
                    // order across clients.
                    record.invocations.push_back(*invocation);
                    invocations.push_back(*invocation);
                } else if (auto* completion = std::get_if<SignalR::CompletionMessage>(hubMessage)) {
                    record.completions.push_back(*completion);
                } else if (std::holds_alternative<SignalR::PingMessage>(*hubMessage)) {
                    ++record.pings;
                } else if (auto* close = std::get_if<SignalR::CloseMessage>(hubMessage)) {
                    record.closeMessage = *close;
                }
            }
            // Raised before the replies are sent. A first message with the handshake and one
            // invocation with an id ends with read 1 and queued 2.
            live.traffic.queued += replies.size();
            changed.notify_all();
        }
        // Sent after the lock is released: onClosed takes the same mutex, which is not recursive,
        // so a callback run from inside a socket call would otherwise deadlock. The close comes
        // last so that the error text goes ahead of it.
        for (auto& reply : replies) live.socket->SendText(std::move(reply));
        if (closeAfter) live.socket->Close(1000);
    }
};

LoopbackHub::LoopbackHub(LoopbackServer& server, std::string path)
    : state_(std::make_shared<State>()), server_(server), path_(std::move(path)) {
    std::weak_ptr<State> weak = state_;
    server_.Route("POST", path_ + "/negotiate", [weak](const LoopbackRequest& request) {
        if (auto state = weak.lock()) return state->Negotiate(request);
        return LoopbackReply::Status(404);
    });
    server_.RouteWebSocket(
        path_,
        [weak](std::shared_ptr<LoopbackWebSocket> socket) {
            if (auto state = weak.lock()) {
                state->Accept(socket, weak);
            } else {
                socket->Close(1001);
            }
        },
        [weak](const LoopbackRequest& upgrade) -> std::optional<LoopbackReply> {
            // With the hub gone this lets the upgrade through, and the handler above then closes
            // the socket.
            auto state = weak.lock();
            if (state && !state->Admit(upgrade).allowed) return LoopbackReply::Status(401);
            return std::nullopt;
        });
}

LoopbackHub::~LoopbackHub() {
    server_.RemoveRoute("POST", path_ + "/negotiate");
    std::vector<std::shared_ptr<LoopbackWebSocket>> sockets;
    {
        // The sockets are copied out and dropped without the lock, because their onClosed
        // callbacks take it.
        std::lock_guard lock(state_->mutex);
        for (auto& live : state_->connections) sockets.push_back(live->socket);
    }
    for (auto& socket : sockets) socket->Drop();
}

std::string LoopbackHub::Url() const { return server_.Url(path_); }

// Replaces what is left of an earlier count rather than adding to it; zero cancels it.
void LoopbackHub::RefuseNextStarts(int count, int status) {
    std::lock_guard lock(state_->mutex);
    state_->refusals = count;
    state_->refusalStatus = status;
}

void LoopbackHub::SetHandshakeError(std::optional<std::string> error) {
    std::lock_guard lock(state_->mutex);
    state_->handshakeError = std::move(error);
}

void LoopbackHub::SetNegotiateBody(std::optional<std::string> body) {
    std::lock_guard lock(state_->mutex);
    state_->negotiateBody = std::move(body);
}

void LoopbackHub::SetHandshakeSilent(bool silent) {
    std::lock_guard lock(state_->mutex);
    state_->silent = silent;
}

void LoopbackHub::SetPingInterval(std::chrono::milliseconds interval) {
    std::lock_guard lock(state_->mutex);
    state_->pingInterval = interval;
}

// Replaces any earlier answer for the method, a scripted error included; SetInvocationError does
// the same the other way round.
void LoopbackHub::SetInvocationResult(const std::string& method, boost::json::value result) {
    std::lock_guard lock(state_->mutex);
    state_->answers[method] = {std::move(result), std::nullopt};
}

void LoopbackHub::SetInvocationError(const std::string& method, std::string error) {
    std::lock_guard lock(state_->mutex);
    state_->answers[method] = {std::nullopt, std::move(error)};
}

bool LoopbackHub::Push(const std::string& target, const boost::json::array& arguments) {
    return SendFrame(SignalR::WriteInvocation(target, arguments));
}

// `to` runs under the hub's lock, so it must not call members of this hub. The result counts the
// clients picked, not messages known to have arrived.
std::size_t LoopbackHub::PushWhere(const std::function<bool(const Connection&)>& to, const std::string& target,
                                   const boost::json::array& arguments) {
    std::vector<std::shared_ptr<LoopbackWebSocket>> sockets;
    {
        std::lock_guard lock(state_->mutex);
        for (const auto& live : state_->connections)
            if (live->record.open && live->record.handshaken && !live->dropped && to(live->record)) {
                ++live->traffic.queued;  // what the tests' fences wait for the client to read
                sockets.push_back(live->socket);
            }
    }
    const std::string frame = SignalR::WriteInvocation(target, arguments);
    for (auto& socket : sockets) socket->SendText(frame);
    return sockets.size();
}

// An empty check admits everyone again. Connections already accepted keep the owner they were
// given.
void LoopbackHub::RequireAccess(AccessCheck check) {
    std::lock_guard lock(state_->mutex);
    state_->access = std::move(check);
}

bool LoopbackHub::SendFrame(std::string bytes) {
    auto socket = state_->Newest(1);
    if (!socket) return false;
    socket->SendText(std::move(bytes));
    return true;
}

// Counted as one message however many pieces it has, which matches a client that counts whole
// messages.
bool LoopbackHub::SendFragments(std::vector<std::string> pieces) {
    auto socket = state_->Newest(1);
    if (!socket) return false;
    socket->SendTextFragments(std::move(pieces));
    return true;
}

bool LoopbackHub::SendPing() { return SendFrame(SignalR::WritePing()); }

// Only the close message is counted as queued. The client stays eligible as the newest until its
// socket reports the close.
bool LoopbackHub::SendClose(std::optional<std::string> error) {
    auto socket = state_->Newest(1);
    if (!socket) return false;
    socket->SendText(SignalR::WriteClose(error));
    socket->Close(1000);
    return true;
}

bool LoopbackHub::Drop() {
    std::shared_ptr<LoopbackWebSocket> socket;
    {
        std::lock_guard lock(state_->mutex);
        auto* live = state_->NewestLive();
        if (!live) return false;
        // Set under the same lock that chose the client, so a second Drop right after this one
        // picks the next older live client. `open` stays true until the socket reports its end, so
        // WaitForAllClosed still waits for it.
        live->dropped = true;
        socket = live->socket;
    }
    socket->Drop();
    return true;
}

std::vector<LoopbackRequest> LoopbackHub::NegotiateRequests() const {
    std::lock_guard lock(state_->mutex);
    return state_->negotiations;
}

// Returns copies in order of acceptance, closed connections included; what arrives later does not
// show in them.
std::vector<LoopbackHub::Connection> LoopbackHub::Connections() const {
    std::lock_guard lock(state_->mutex);
    std::vector<Connection> out;
    for (const auto& live : state_->connections) out.push_back(live->record);
    return out;
}

std::vector<Platform::SignalR::InvocationMessage> LoopbackHub::Invocations(std::size_t from) const {
    std::lock_guard lock(state_->mutex);
    // Keeps the iterator below from passing the end. With five stored, `from` 3 gives the last two
    // and `from` 5 or more gives none.
    if (from >= state_->invocations.size()) return {};
    return {state_->invocations.begin() + static_cast<std::ptrdiff_t>(from), state_->invocations.end()};
}

std::size_t LoopbackHub::InvocationCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->invocations.size();
}

// Counts handshakes since the hub was made, closed connections included, so a client that
// connects, drops and reconnects counts as two.
bool LoopbackHub::WaitForHandshakes(std::size_t count, std::chrono::milliseconds limit) const {
    return state_->Wait(limit, [&] {
        std::size_t n = 0;
        for (const auto& live : state_->connections) n += live->record.handshaken ? 1 : 0;
        return n >= count;
    });
}

bool LoopbackHub::WaitForInvocations(std::size_t count, std::chrono::milliseconds limit) const {
    return state_->Wait(limit, [&] { return state_->invocations.size() >= count; });
}

bool LoopbackHub::WaitForPings(std::size_t count, std::chrono::milliseconds limit) const {
    return state_->Wait(limit, [&] {
        std::size_t n = 0;
        for (const auto& live : state_->connections) n += live->record.pings;
        return n >= count;
    });
}

// True at once when nothing has connected yet. A connection accepted during the wait must end as
// well.
bool LoopbackHub::WaitForAllClosed(std::chrono::milliseconds limit) const {
    return state_->Wait(limit, [&] {
        for (const auto& live : state_->connections)
            if (live->record.open) return false;
        return true;
    });
}

// The counts belong to one connection, so they start from zero again when a client reconnects.
std::optional<LoopbackHub::Traffic> LoopbackHub::NewestTraffic() const {
    std::lock_guard lock(state_->mutex);
    auto* live = state_->NewestLive();
    if (!live) return std::nullopt;
    return live->traffic;
}

}  // namespace Palquin::Testing
