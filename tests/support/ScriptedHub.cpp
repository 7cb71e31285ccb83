/*
 * Plays the server end of a SignalR connection in memory, with no network. The factory makes
 * requests and sockets that share one State with the test. The test queues messages and endings
 * for the newest socket, whose Read takes them in order on the client's I/O thread, while the
 * client's writes, close and abort are recorded for the test to wait on. One mutex guards the
 * shared state, and no coroutine suspends while holding it. A manual clock, independent of the
 * hub, lets tests trigger timed wakes by hand.
 */
#include "support/ScriptedHub.h"

#include "Platform/SignalR/HubProtocol.h"
#include "Platform/SignalR/WebSocketTransport.h"

#include <boost/asio/post.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/websocket/error.hpp>

#include <condition_variable>
#include <deque>

namespace Palquin::Testing {

namespace asio = boost::asio;
namespace Transport = Platform::SignalR::Transport;
using boost::system::error_code;

// ---- clock ----

ManualHubClock::TimePoint ManualHubClock::Now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

// A time already reached calls `due` at once on the caller's thread, after the lock is released; a
// later one waits for Advance.
void ManualHubClock::WakeAt(TimePoint at, std::function<void()> due) {
    {
        std::lock_guard lock(mutex_);
        if (at > now_) {
            wakes_.emplace_back(at, std::move(due));
            return;
        }
    }
    due();
}

void ManualHubClock::Advance(std::chrono::milliseconds by) {
    // Due calls are moved out under the lock and run after it, so a callback may use the clock
    // again without deadlock. They run in the order registered, not by time: wakes set for 30 ms
    // and then 10 ms run in that order on Advance(50 ms).
    std::vector<std::function<void()>> due;
    {
        std::lock_guard lock(mutex_);
        now_ += by;
        for (auto it = wakes_.begin(); it != wakes_.end();) {
            if (it->first <= now_) {
                due.push_back(std::move(it->second));
                it = wakes_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& call : due) call();
}

std::size_t ManualHubClock::pendingWakes() const {
    std::lock_guard lock(mutex_);
    return wakes_.size();
}

// ---- the server end ----

struct ScriptedHub::State {
    // How a connection ended: `error` is what Read reports, `code` and `reason` are what
    // closeReason() returns.
    struct End {
        error_code error;
        int code = 0;
        std::string reason;
    };
    struct Incoming {
        std::optional<std::string> message;  // none: the socket ends
        End end;
    };
    // Shared by the socket and the State, so its record stays readable after the client destroys
    // the socket.
    struct Peer {
        Socket seen;
        std::deque<Incoming> incoming;
        // Set when Read takes the ending from the queue, not when the test queues it, so messages
        // sent before a close are still delivered.
        std::optional<End> ended;
        bool handshakeAnswered = false;
        // The client waits in a read with nothing queued: all it was sent is read and handed on.
        bool parked = false;
        bool gone = false;  // the client's socket was destroyed
        // Wakes the socket's waits on its I/O thread; cleared once it is aborted.
        std::function<void()> wake;
    };

    // Guards the fields below and those of each Peer.
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    // In order of creation; the last is the one the test's sends and waits apply to.
    std::vector<std::shared_ptr<Peer>> peers;
    unsigned negotiateStatus = 200;
    std::optional<std::string> negotiateBody;
    std::optional<std::string> handshakeReply = Platform::SignalR::WriteHandshakeResponse();
    std::optional<std::string> failNextOpen;
    bool answersClose = true;
    int issued = 0;

    template <typename Predicate>
    bool Wait(std::chrono::milliseconds limit, Predicate predicate) const {
        // The predicate runs with the mutex held, so it must not lock it again. A change it looks
        // at has to be followed by a notify, or the wait may last until the limit.
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, limit, predicate);
    }

    // Under the lock.
    static void Push(Peer& peer, Incoming item) {
        peer.incoming.push_back(std::move(item));
        if (peer.wake) peer.wake();
    }

    // True means queued, not read: an item for a socket that has already ended stays in its queue.
    bool ToNewest(Incoming item) {
        std::lock_guard lock(mutex);
        if (peers.empty()) return false;
        Push(*peers.back(), std::move(item));
        return true;
    }
};

namespace {

using State = ScriptedHub::State;

class ScriptedRequest final : public Transport::HttpRequest {
public:
    explicit ScriptedRequest(std::shared_ptr<State> state) : state_(std::move(state)) {}
    void Abort() override {}
    asio::awaitable<Transport::HttpReply> Post(const Platform::SignalR::Endpoint&, const Transport::Headers&,
                                               std::chrono::milliseconds) override {
        std::lock_guard lock(state_->mutex);
        if (state_->negotiateBody) co_return Transport::HttpReply{state_->negotiateStatus, *state_->negotiateBody};
        // Without a scripted body each negotiation gets its own ids: conn-1 and token-1, then
        // conn-2 and token-2.
        auto n = std::to_string(++state_->issued);
        co_return Transport::HttpReply{
            state_->negotiateStatus,
            R"({"connectionId":"conn-)" + n + R"(","connectionToken":"token-)" + n +
                R"(","negotiateVersion":1,"availableTransports":[{"transport":"WebSockets","transferFormats":["Text"]}]})"};
    }

private:
    std::shared_ptr<State> state_;
};

class ScriptedSocket final : public Transport::WebSocket {
public:
    ScriptedSocket(asio::io_context& io, std::shared_ptr<State> state)
        : state_(std::move(state)), peer_(std::make_shared<State::Peer>()), timer_(std::make_shared<asio::steady_timer>(io)) {
        // The posted cancel may run after the socket is destroyed, so it holds the timer weakly.
        // It is posted because a timer must not be used from two threads at once, and the test's
        // thread may be the one waking.
        std::weak_ptr<asio::steady_timer> timer = timer_;
        peer_->wake = [&io, timer] {
            asio::post(io, [timer] {
                if (auto t = timer.lock()) t->cancel();
            });
        };
        std::lock_guard lock(state_->mutex);
        state_->peers.push_back(peer_);
        state_->changed.notify_all();
    }

    ~ScriptedSocket() override {
        std::lock_guard lock(state_->mutex);
        // The wake refers to the io_context, so it is dropped here: a later send from the test
        // must not post to a context that may be gone.
        peer_->wake = nullptr;
        peer_->gone = true;
        state_->changed.notify_all();
    }

    void Abort() override {
        std::lock_guard lock(state_->mutex);
        peer_->seen.aborted = true;
        // The flag is set before the wake, so a Read or Close that resumes finds it and ends.
        // Later items are queued without waking anyone.
        if (peer_->wake) peer_->wake();
        peer_->wake = nullptr;
        state_->changed.notify_all();
    }

    asio::awaitable<void> Open(const Platform::SignalR::Endpoint& endpoint, const Transport::Headers& headers,
                               std::chrono::milliseconds, std::size_t maxMessageSize) override {
        std::optional<std::string> failure;
        {
            std::lock_guard lock(state_->mutex);
            peer_->seen.host = endpoint.host;
            peer_->seen.target = endpoint.target;
            peer_->seen.headers = headers;
            maxMessageSize_ = maxMessageSize;
            // Taken and cleared in one step, so only one open fails and the next attempt succeeds.
            failure = std::exchange(state_->failNextOpen, std::nullopt);
            state_->changed.notify_all();
        }
        if (failure) throw Transport::Failure{*failure};
        co_return;
    }

    // Returns true with one whole message added to the buffer, or false with `ec` set. An abort
    // wins over a recorded ending, and that over queued items; once ended, further reads report
    // the same error until an abort.
    asio::awaitable<bool> Read(boost::beast::flat_buffer& buffer, error_code& ec) override {
        // A wake only means "look again", so everything is checked afresh on each round.
        while (true) {
            std::optional<std::string> message;
            bool finished = false;
            {
                std::lock_guard lock(state_->mutex);
                peer_->parked = false;
                if (peer_->seen.aborted) {
                    ec = asio::error::operation_aborted;
                    finished = true;
                } else if (peer_->ended) {
                    ec = peer_->ended->error;
                    finished = true;
                } else if (!peer_->incoming.empty()) {
                    auto item = std::move(peer_->incoming.front());
                    peer_->incoming.pop_front();
                    // A message of exactly the limit passes: with a limit of 10, 10 bytes are
                    // delivered and 11 end the connection with code 1009.
                    if (item.message && item.message->size() > maxMessageSize_) {
                        // What the WebSocket layer reports for a message past the limit.
                        item = {std::nullopt, {boost::beast::websocket::error::message_too_big, 1009, {}}};
                    }
                    if (item.message) {
                        message = std::move(item.message);
                    } else {
                        peer_->ended = item.end;
                        closeReason_ = {item.end.code, item.end.reason};
                        ec = item.end.error;
                        finished = true;
                    }
                }
            }
            if (finished) co_return false;
            if (message) {
                auto bytes = asio::buffer_copy(buffer.prepare(message->size()), asio::buffer(*message));
                buffer.commit(bytes);
                ec = {};
                co_return true;
            }
            {
                // The reader comes back here only after it handed on what it read before.
                std::lock_guard lock(state_->mutex);
                // Checked again because the test may have queued something since the lock was
                // released; the socket then must not count as parked.
                if (peer_->incoming.empty()) {
                    peer_->parked = true;
                    state_->changed.notify_all();
                }
            }
            // An item queued just before this wait is not lost: with one thread running the
            // io_context, its posted wake can run only after this coroutine suspends, and then
            // cancels the wait.
            co_await Idle();
        }
    }

    asio::awaitable<bool> Write(const std::string& text, error_code& ec) override {
        std::lock_guard lock(state_->mutex);
        if (peer_->seen.aborted || peer_->ended) {
            ec = asio::error::broken_pipe;
            co_return false;
        }
        peer_->seen.written.push_back(text);
        // The first write is taken as the handshake request. Its reply is queued under the same
        // lock that records the write, so a test that sees the write finds the reply already
        // queued ahead of its own messages.
        if (!peer_->handshakeAnswered && state_->handshakeReply) {
            peer_->handshakeAnswered = true;
            State::Push(*peer_, {*state_->handshakeReply, {}});
        }
        state_->changed.notify_all();
        ec = {};
        co_return true;
    }

    asio::awaitable<bool> Close(error_code& ec) override {
        {
            std::lock_guard lock(state_->mutex);
            peer_->seen.closeRequested = true;
            state_->changed.notify_all();
            // The answer goes behind whatever is queued, so Read delivers earlier messages first
            // and then reports the close with code 1000.
            if (state_->answersClose) {
                State::Push(*peer_, {std::nullopt, {boost::beast::websocket::error::closed, 1000, {}}});
                ec = {};
                co_return true;
            }
        }
        // A server that never answers: the close lasts until the socket is torn down.
        while (true) {
            {
                std::lock_guard lock(state_->mutex);
                // Only an abort ends this loop; a queued message wakes it too, but it goes back to
                // waiting.
                if (peer_->seen.aborted) break;
            }
            co_await Idle();
        }
        ec = asio::error::operation_aborted;
        co_return false;
    }

    std::pair<int, std::string> closeReason() const override { return closeReason_; }

private:
    // Until the test or an abort wakes the socket.
    asio::awaitable<void> Idle() {
        // The local copy keeps the timer alive for the whole wait. It never expires by itself, so
        // only a cancel ends it, and the redirected error keeps that cancel from being thrown.
        auto timer = timer_;
        timer->expires_at(asio::steady_timer::time_point::max());
        error_code ignored;
        co_await timer->async_wait(asio::redirect_error(asio::use_awaitable, ignored));
    }

    std::shared_ptr<State> state_;
    std::shared_ptr<State::Peer> peer_;
    std::shared_ptr<asio::steady_timer> timer_;
    // Set by Open, which must come before Read: at 0 every non-empty message is too big.
    std::size_t maxMessageSize_ = 0;
    // Code 0 and an empty reason until Read takes an ending.
    std::pair<int, std::string> closeReason_;
};

class ScriptedFactory final : public Transport::Factory {
public:
    explicit ScriptedFactory(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::unique_ptr<Transport::HttpRequest> MakeHttpRequest(asio::io_context&, bool,
                                                            std::shared_ptr<asio::ssl::context>) override {
        return std::make_unique<ScriptedRequest>(state_);
    }
    std::unique_ptr<Transport::WebSocket> MakeWebSocket(asio::io_context& io, bool,
                                                        std::shared_ptr<asio::ssl::context>) override {
        return std::make_unique<ScriptedSocket>(io, state_);
    }

private:
    std::shared_ptr<State> state_;
};

}  // namespace

ScriptedHub::ScriptedHub() : state_(std::make_shared<State>()) {}
ScriptedHub::~ScriptedHub() = default;

// The factory and what it makes share ownership of the State, so they may outlive the hub.
std::shared_ptr<Transport::Factory> ScriptedHub::Transport() const { return std::make_shared<ScriptedFactory>(state_); }

// Holds for every later negotiation; the numbered replies do not come back.
void ScriptedHub::SetNegotiateReply(unsigned status, std::string body) {
    std::lock_guard lock(state_->mutex);
    state_->negotiateStatus = status;
    state_->negotiateBody = std::move(body);
}

// None leaves the handshake unanswered. A reply set afterwards goes out on the socket's next
// write.
void ScriptedHub::SetHandshakeReply(std::optional<std::string> message) {
    std::lock_guard lock(state_->mutex);
    state_->handshakeReply = std::move(message);
}

void ScriptedHub::FailNextOpen(std::string message) {
    std::lock_guard lock(state_->mutex);
    state_->failNextOpen = std::move(message);
}

// Read when Close begins, so a close already waiting is not released by it.
void ScriptedHub::SetAnswersClose(bool answers) {
    std::lock_guard lock(state_->mutex);
    state_->answersClose = answers;
}

bool ScriptedHub::Send(std::string message) { return state_->ToNewest({std::move(message), {}}); }

bool ScriptedHub::CloseWith(int code, std::string reason) {
    return state_->ToNewest({std::nullopt, {boost::beast::websocket::error::closed, code, std::move(reason)}});
}

// Unlike CloseWith, the client sees a reset connection with code 0 and no reason, as when no close
// frame arrived.
bool ScriptedHub::Lose() { return state_->ToNewest({std::nullopt, {asio::error::connection_reset, 0, {}}}); }

std::vector<ScriptedHub::Socket> ScriptedHub::Sockets() const {
    std::lock_guard lock(state_->mutex);
    std::vector<Socket> out;
    for (const auto& peer : state_->peers) out.push_back(peer->seen);
    return out;
}

// Counts the newest socket's writes, the handshake request included: wait for 2 to see the first
// message after it. A socket made meanwhile starts the count again.
bool ScriptedHub::WaitForWrites(std::size_t count, std::chrono::milliseconds limit) const {
    return state_->Wait(limit, [&] { return !state_->peers.empty() && state_->peers.back()->seen.written.size() >= count; });
}

bool ScriptedHub::WaitForSockets(std::size_t count, std::chrono::milliseconds limit) const {
    return state_->Wait(limit, [&] { return state_->peers.size() >= count; });
}

bool ScriptedHub::WaitForCloseRequested(std::chrono::milliseconds limit) const {
    return state_->Wait(limit, [&] { return !state_->peers.empty() && state_->peers.back()->seen.closeRequested; });
}

bool ScriptedHub::Quiet() const {
    std::lock_guard lock(state_->mutex);
    for (const auto& peer : state_->peers) {
        if (peer->gone || peer->seen.aborted || peer->ended) continue;
        // Both tests are needed: after a send the reader still counts as parked until it resumes,
        // and only the queue shows the work. A socket not yet reading is not quiet either.
        if (!peer->incoming.empty() || !peer->parked) return false;
    }
    return true;
}

bool ScriptedHub::WaitForAborted(std::chrono::milliseconds limit) const {
    return state_->Wait(limit, [&] { return !state_->peers.empty() && state_->peers.back()->seen.aborted; });
}

}  // namespace Palquin::Testing
