#include "Platform/SignalR/HubConnection.h"

#include "Platform/SignalR/Heartbeat.h"
#include "Platform/SignalR/HubProtocol.h"
#include "Platform/SignalR/Negotiation.h"
#include "Platform/SignalR/WebSocketTransport.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/error.hpp>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <iostream>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace Palquin::Platform::SignalR {

namespace asio = boost::asio;
namespace beast = boost::beast;
using TimePoint = HubClock::TimePoint;

const char* ToString(HubConnectionState state) {
    switch (state) {
    case HubConnectionState::Disconnected: return "Disconnected";
    case HubConnectionState::Connecting: return "Connecting";
    case HubConnectionState::Connected: return "Connected";
    case HubConnectionState::Disconnecting: return "Disconnecting";
    }
    return "Unknown";
}

// Lets a start operation reach its connection while both live; the connection
// clears `cancel` under the lock when it goes away.
struct HubStartOperation::Control {
    std::mutex mutex;
    std::function<void()> cancel;
};

void HubStartOperation::Cancel() {
    if (!control_) return;
    std::lock_guard lock(control_->mutex);
    if (control_->cancel) control_->cancel();
}

namespace {

constexpr std::size_t MaxMessageSize = 1 << 20;
constexpr int MaxRedirects = 100;

bool SafeHeaderText(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

void DefaultLog(HubLogLevel level, const std::string& message) {
    if (level >= HubLogLevel::Warning) std::clog << "SignalR: " << message << '\n';
}

// Stands between the connection and everything of its owner's. Once closed, no
// call starts any more; Close waits for calls still running on other threads
// (never for one on its own thread, which is the caller's own stack).
class OwnerGate {
public:
    // Runs `call` unless closed; false when it was skipped.
    template <typename Call>
    bool Run(Call&& call) {
        {
            std::lock_guard lock(mutex_);
            if (closed_) return false;
            running_.push_back(std::this_thread::get_id());
        }
        struct Leave {
            OwnerGate& gate;
            ~Leave() { gate.Left(); }
        } leave{*this};
        call();
        return true;
    }

    void Close() {
        std::unique_lock lock(mutex_);
        closed_ = true;
        auto self = std::this_thread::get_id();
        idle_.wait(lock, [&] {
            return std::all_of(running_.begin(), running_.end(), [&](std::thread::id id) { return id == self; });
        });
    }

    bool closed() const {
        std::lock_guard lock(mutex_);
        return closed_;
    }

private:
    void Left() {
        std::lock_guard lock(mutex_);
        running_.erase(std::find(running_.begin(), running_.end(), std::this_thread::get_id()));
        idle_.notify_all();
    }

    mutable std::mutex mutex_;
    std::condition_variable idle_;
    bool closed_ = false;
    std::vector<std::thread::id> running_;
};

// Posts to the I/O thread from anywhere, for as long as its io_context runs;
// afterwards posting does nothing. Shared with clocks and start operations,
// which may outlive the connection.
class Poster {
public:
    explicit Poster(asio::io_context& io) : io_(&io) {}
    void Post(std::function<void()> work) {
        std::lock_guard lock(mutex_);
        if (io_) asio::post(*io_, std::move(work));
    }
    void Close() {
        std::lock_guard lock(mutex_);
        io_ = nullptr;
    }

private:
    std::mutex mutex_;
    asio::io_context* io_;
};

}  // namespace

struct HubConnection::Impl {
    struct HandlerEntry {
        int arity;  // -1: any
        RawHandler handler;
    };
    // One start and, when it succeeds, the connection that follows it.
    struct Attempt {
        std::uint64_t id = 0;
        std::shared_ptr<HubStartOperation> operation;
        std::function<void(const HubStartOperation&)> onDone;
        bool cancelled = false;
        bool started = false;  // the handshake completed
    };
    // A time at which something is due, on the injected clock or the steady one.
    // Arming again or disarming forgets the earlier time.
    struct Deadline {
        explicit Deadline(asio::io_context& io) : timer(io) {}
        asio::steady_timer timer;
        std::uint64_t generation = 0;
    };

    Impl(std::string url, HttpConnectionOptions options, HubConnectionTimings timings, HubLogger logger,
         HubConnectionHooks hooks)
        : url(std::move(url)),
          options(std::move(options)),
          timings(timings),
          logger(logger ? std::move(logger) : HubLogger(DefaultLog)),
          dispatcher(std::move(hooks.dispatcher)),
          clock(std::move(hooks.clock)),
          transport(hooks.transport ? std::move(hooks.transport) : Transport::NetworkFactory()),
          work(asio::make_work_guard(io)),
          poster(std::make_shared<Poster>(io)),
          heartbeat(io),
          handshakeDeadline(io),
          closeDeadline(io),
          tokenWait(io) {
        thread = std::thread([this] { RunThread(); });
    }

    // Everything from here on runs on the I/O thread unless it says otherwise.

    void RunThread() {
        io.run();
        poster->Close();
        if (deleteWhenDone) {
            thread.detach();
            delete this;
        }
    }

    TimePoint Now() const { return clock ? clock->Now() : std::chrono::steady_clock::now(); }

    // Any thread. Hands `call` to the dispatcher, or runs it here without one;
    // either way it runs only while the owner is there.
    void CallOwner(std::function<void()> call) const {
        if (!dispatcher) {
            gate->Run(call);
            return;
        }
        gate->Run([&] { dispatcher([gate = gate, call = std::move(call)] { gate->Run(call); }); });
    }

    // Any thread.
    void Log(HubLogLevel level, std::string message) const {
        CallOwner([this, level, message = std::move(message)] {
            try {
                logger(level, message);
            } catch (...) {
            }
        });
    }

    // Inside an owner's call (any thread), after the owner's code ran: the owner
    // may have destroyed the connection meanwhile, so `this` is touched only
    // while the gate, held by the call itself, is still open.
    void LogThrow(const std::shared_ptr<OwnerGate>& held, const std::string& what) const {
        if (!held->closed()) Log(HubLogLevel::Error, what);
    }

    bool OnIoThread() const { return std::this_thread::get_id() == thread.get_id(); }

    // Any thread.
    void Post(std::function<void()> work) { poster->Post(std::move(work)); }

    void Arm(Deadline& deadline, TimePoint at, std::function<void()> due) {
        auto generation = ++deadline.generation;
        if (clock) {
            deadline.timer.cancel();
            clock->WakeAt(at, [poster = poster, &deadline, generation, due = std::move(due)] {
                poster->Post([&deadline, generation, due] {
                    if (deadline.generation == generation) due();
                });
            });
            return;
        }
        deadline.timer.expires_at(at);
        deadline.timer.async_wait([&deadline, generation, due = std::move(due)](const boost::system::error_code& error) {
            if (!error && deadline.generation == generation) due();
        });
    }

    static void Disarm(Deadline& deadline) {
        ++deadline.generation;
        deadline.timer.cancel();
    }

    // ---- start ----

    void BeginAttempt(std::shared_ptr<Attempt> attempt) {
        if (shuttingDown) {
            CompleteStart(*attempt, StartOutcome::Cancelled, "The start was cancelled.");
            return;
        }
        current = attempt;
        asio::co_spawn(io, RunConnection(attempt), asio::detached);
    }

    void CancelAttempt(std::uint64_t id) {
        if (!current || current->id != id || current->started || current->cancelled) return;
        current->cancelled = true;
        AbortStreams();
    }

    void AbortStreams() {
        if (http) http->Abort();
        if (socket) socket->Abort();
        Disarm(handshakeDeadline);
        tokenWait.cancel();
    }

    Transport::Headers RequestHeaders(const std::optional<std::string>& token) const {
        Transport::Headers headers;
        for (const auto& [name, value] : options.headers) {
            if (name.empty() || !SafeHeaderText(name) || !SafeHeaderText(value)) {
                Log(HubLogLevel::Warning, "Header '" + (SafeHeaderText(name) ? name : std::string("?")) +
                                              "' has a line break or NUL and is not sent.");
                continue;
            }
            headers.emplace_back(name, value);
        }
        if (token && !token->empty()) {
            if (SafeHeaderText(*token)) headers.emplace_back("Authorization", "Bearer " + *token);
        }
        return headers;
    }

    std::shared_ptr<asio::ssl::context> Tls() {
        if (!tls) tls = Transport::MakeTlsContext(options.extraTrustedCertificatesPem);
        return tls;
    }

    void CheckCancelled(const Attempt& attempt) const {
        if (attempt.cancelled || shuttingDown) throw Transport::Failure{"cancelled"};
    }

    asio::awaitable<void> RunConnection(std::shared_ptr<Attempt> attempt) {
        std::optional<std::string> failure;
        try {
            co_await Open(*attempt);
        } catch (const Transport::Failure& f) {
            failure = f.message;
        } catch (const std::exception& e) {
            failure = e.what();
        }
        if (failure || attempt->cancelled || shuttingDown) {
            FinishStart(*attempt, failure.value_or("cancelled"));
            co_return;
        }

        // Connected: the heartbeat runs from now, the start reports success, then messages flow.
        attempt->started = true;
        {
            NoticeWindow window(noticesPending);
            state.store(HubConnectionState::Connected);
            Log(HubLogLevel::Information, "Connected to " + RedactedUrl(url) + ".");
            Heartbeat(attempt->id);
            CompleteStart(*attempt, StartOutcome::Succeeded, {});
            // Records that came with the handshake reply were counted as received with it.
            for (auto& record : early) {
                Dispatch(record);
                if (endReason) break;
            }
            early.clear();
        }
        co_await ReadLoop();
        FinishConnection(*attempt);
    }

    // The token provider's answer: asked here without a dispatcher, else on the
    // dispatcher's side while this waits (a start's step, so within its time limit).
    asio::awaitable<std::optional<std::string>> AskToken(Attempt& attempt) {
        if (!options.accessTokenProvider) co_return std::nullopt;
        struct Answer {
            std::optional<std::string> token;
            std::optional<std::string> error;
            bool done = false;  // I/O thread only
        };
        auto answer = std::make_shared<Answer>();
        auto ask = [this, answer] {
            try {
                answer->token = options.accessTokenProvider();
            } catch (const std::exception& e) {
                answer->error = std::string("Access token provider failed: ") + e.what();
            } catch (...) {
                answer->error = "Access token provider failed.";
            }
        };
        if (!dispatcher) {
            if (!gate->Run(ask)) throw Transport::Failure{"cancelled"};
        } else {
            bool timedOut = false;
            Arm(handshakeDeadline, Now() + timings.handshakeTimeout, [this, &timedOut] {
                timedOut = true;
                tokenWait.cancel();
            });
            // The wait is shared by every start: an answer wakes it only for its own
            // start, as a cancelled start's answer may come while the next one waits.
            {
                // Waiting for the owner means nothing only once the question is queued.
                NoticeWindow window(noticesPending);
                ownerWait.store(attempt.id);
                CallOwner([this, ask, answer, id = attempt.id] {
                    ask();
                    EndOwnerWait(id);
                    Post([this, answer, id] {
                        answer->done = true;
                        if (current && current->id == id) tokenWait.cancel();
                    });
                });
            }
            tokenWait.expires_at(TimePoint::max());
            boost::system::error_code ec;
            co_await tokenWait.async_wait(asio::redirect_error(asio::use_awaitable, ec));
            EndOwnerWait(attempt.id);  // cancelled or timed out: nothing waits for the owner now
            Disarm(handshakeDeadline);
            CheckCancelled(attempt);
            if (!answer->done) {
                if (timedOut) throw Transport::Failure{"The access token provider did not answer in time."};
                throw Transport::Failure{"cancelled"};
            }
        }
        if (answer->error) throw Transport::Failure{*answer->error};
        co_return std::move(answer->token);
    }

    // Any thread: the start `id` no longer waits for the owner (a late answer of an
    // abandoned start leaves the next start's wait alone).
    void EndOwnerWait(std::uint64_t id) {
        std::uint64_t waiting = id;
        ownerWait.compare_exchange_strong(waiting, 0);
    }

    asio::awaitable<void> Open(Attempt& attempt) {
        std::optional<std::string> token = co_await AskToken(attempt);
        CheckCancelled(attempt);

        std::string target = url;
        std::optional<std::string> connectionToken;
        if (!options.skipNegotiation) {
            for (int redirects = 0;; ++redirects) {
                if (redirects > MaxRedirects) throw Transport::Failure{"Negotiate redirected too many times."};
                auto negotiateUrl = NegotiateUrl(target);
                auto endpoint = negotiateUrl ? ParseEndpoint(*negotiateUrl) : std::nullopt;
                if (!endpoint) throw Transport::Failure{"The hub URL " + RedactedUrl(target) + " is not usable."};

                http = transport->MakeHttpRequest(io, endpoint->secure, endpoint->secure ? Tls() : nullptr);
                auto request = http;  // kept alive while the request runs
                auto reply = co_await request->Post(*endpoint, RequestHeaders(token), timings.handshakeTimeout);
                http.reset();
                CheckCancelled(attempt);
                if (reply.status != 200)
                    throw Transport::Failure{"Negotiate failed with HTTP " + std::to_string(reply.status) + "."};

                auto parsed = ParseNegotiateResponse(reply.body);
                if (auto* failed = std::get_if<NegotiateFailure>(&parsed))
                    throw Transport::Failure{"Negotiate failed: " + failed->message};
                if (auto* redirect = std::get_if<NegotiateRedirect>(&parsed)) {
                    auto followed = FollowRedirect(target, *redirect, token);
                    if (auto* refused = std::get_if<NegotiateFailure>(&followed))
                        throw Transport::Failure{"Negotiate failed: " + refused->message};
                    token = std::get<std::optional<std::string>>(std::move(followed));
                    target = redirect->url;
                    continue;
                }
                auto& connect = std::get<NegotiateConnect>(parsed);
                connectionToken = connect.connectionToken;
                {
                    std::lock_guard lock(mutex);
                    connectionId = connect.connectionId;
                }
                break;
            }
        }

        auto wsUrl = WebSocketUrl(target, connectionToken, token);
        auto endpoint = wsUrl ? ParseEndpoint(*wsUrl) : std::nullopt;
        if (!endpoint) throw Transport::Failure{"The hub URL " + RedactedUrl(target) + " is not usable."};

        socket = transport->MakeWebSocket(io, endpoint->secure, endpoint->secure ? Tls() : nullptr);
        sent = 0;
        received = 0;
        auto ws = socket;
        co_await ws->Open(*endpoint, RequestHeaders(token), timings.handshakeTimeout, MaxMessageSize);
        CheckCancelled(attempt);

        // The hub handshake: our request, then the server's reply as the first
        // record, both within the time limit.
        bool timedOut = false;
        // Deadlines hold no socket: a clock may keep them long after it is gone.
        Arm(handshakeDeadline, Now() + timings.handshakeTimeout, [this, weak = std::weak_ptr(ws), &timedOut] {
            if (auto ws = weak.lock(); ws && socket == ws) {
                timedOut = true;
                ws->Abort();
            }
        });
        boost::system::error_code ec;
        ++sent;
        if (!co_await ws->Write(WriteHandshakeRequest(), ec)) {
            Disarm(handshakeDeadline);
            throw Transport::Failure{"Handshake could not be sent: " + ec.message()};
        }
        lastSend = Now();
        early.clear();
        beast::flat_buffer buffer;
        bool read = co_await ws->Read(buffer, ec);
        Disarm(handshakeDeadline);
        CheckCancelled(attempt);
        if (!read) {
            if (timedOut) throw Transport::Failure{"The server did not answer the handshake in time."};
            throw Transport::Failure{"Connection closed during the handshake: " + DescribeSocketEnd(*ws, ec)
                                                                                         .value_or("the server closed it.")};
        }
        ++received;
        auto split = SplitMessage(beast::buffers_to_string(buffer.data()));
        if (auto* error = std::get_if<ParseError>(&split))
            throw Transport::Failure{"Handshake reply is not usable: " + error->message};
        auto& records = std::get<std::vector<std::string>>(split);
        auto reply = ParseHandshakeResponse(records.front());
        if (reply.error) throw Transport::Failure{"Handshake was refused: " + *reply.error};
        early.assign(std::make_move_iterator(records.begin() + 1), std::make_move_iterator(records.end()));
        lastReceive = Now();
    }

    enum class StartOutcome { Succeeded, Cancelled, Failed };
    void CompleteStart(Attempt& attempt, StartOutcome outcome, std::string error) {
        auto operation = attempt.operation;
        operation->succeeded_ = outcome == StartOutcome::Succeeded;
        operation->cancelled_ = outcome == StartOutcome::Cancelled;
        operation->error_ = std::move(error);
        {
            std::lock_guard lock(operation->control_->mutex);
            operation->control_->cancel = nullptr;
        }
        operation->Complete();
        if (attempt.onDone && !shuttingDown) {
            CallOwner([this, held = gate, operation, onDone = std::move(attempt.onDone)] {
                try {
                    onDone(*operation);
                } catch (const std::exception& e) {
                    LogThrow(held, std::string("Start callback threw: ") + e.what());
                } catch (...) {
                    LogThrow(held, "Start callback threw.");
                }
            });
        }
    }

    void FinishStart(Attempt& attempt, const std::string& failure) {
        bool cancelled = attempt.cancelled || shuttingDown;
        if (socket) socket->Abort();
        socket.reset();
        http.reset();
        Disarm(handshakeDeadline);
        early.clear();
        current.reset();
        {
            std::lock_guard lock(mutex);
            connectionId.reset();
        }
        NoticeWindow window(noticesPending);
        state.store(HubConnectionState::Disconnected);
        if (cancelled) {
            Log(HubLogLevel::Information, "Start of " + RedactedUrl(url) + " was cancelled.");
            CompleteStart(attempt, StartOutcome::Cancelled, "The start was cancelled.");
        } else {
            Log(HubLogLevel::Warning, "Start of " + RedactedUrl(url) + " failed: " + failure);
            CompleteStart(attempt, StartOutcome::Failed, failure);
        }
        // A stop that ended this start ends with it: left set, it would make the next
        // connection's error close look like one the client asked for.
        stopRequested = false;
        CompleteStops();
    }

    // ---- connected ----

    asio::awaitable<void> ReadLoop() {
        auto ws = socket;
        beast::flat_buffer buffer;
        boost::system::error_code ec;
        while (!endReason) {
            buffer.clear();
            if (!co_await ws->Read(buffer, ec)) {
                if (!endReason) endReason = DescribeSocketEnd(*ws, ec);
                co_return;
            }
            lastReceive = Now();
            auto split = SplitMessage(beast::buffers_to_string(buffer.data()));
            if (auto* error = std::get_if<ParseError>(&split)) {
                ProtocolError(error->message);
                break;
            }
            for (auto& record : std::get<std::vector<std::string>>(split)) {
                Dispatch(record);
                if (endReason) break;
            }
            ++received;  // after its records went to the dispatcher
        }
        // Ending on this side: wait for the socket to finish closing so the server
        // sees the close (the close deadline cuts the wait short).
        buffer.clear();
        while (co_await ws->Read(buffer, ec)) buffer.clear();
    }

    std::optional<std::string> DescribeSocketEnd(const Transport::WebSocket& ws, const boost::system::error_code& ec) {
        if (ec == beast::websocket::error::closed) {
            auto [code, reason] = ws.closeReason();
            if (code == 1000) return std::nullopt;
            return "WebSocket closed with status " + std::to_string(code) + (reason.empty() ? "" : ": " + reason) + ".";
        }
        if (ec == beast::websocket::error::message_too_big) return std::string(MessageTooLong);
        return "WebSocket connection lost: " + ec.message() + ".";
    }

    static constexpr const char* MessageTooLong = "A message from the server is too long.";

    // A message that breaks the protocol ends the connection with the reason.
    void ProtocolError(const std::string& why) {
        Log(HubLogLevel::Error, "Closing the connection: " + why);
        End(why);
    }

    void Dispatch(const std::string& record) {
        auto parsed = ParseMessage(record);
        if (auto* error = std::get_if<ParseError>(&parsed)) {
            ProtocolError(error->message);
            return;
        }
        auto& message = std::get<HubMessage>(parsed);
        if (auto* invocation = std::get_if<InvocationMessage>(&message)) {
            Invoke(*invocation);
        } else if (auto* close = std::get_if<CloseMessage>(&message)) {
            if (close->error) {
                Log(HubLogLevel::Warning, "The server closed the connection with an error: " + *close->error);
            } else {
                Log(HubLogLevel::Information, "The server closed the connection.");
            }
            End(close->error);
        }
        // Pings only keep the connection alive, which any record already did;
        // completions and stream messages answer calls this client never makes.
    }

    void Invoke(InvocationMessage& invocation) {
        std::vector<std::shared_ptr<HandlerEntry>> entries;
        {
            std::lock_guard lock(mutex);
            auto it = handlers.find(invocation.target);
            if (it != handlers.end()) entries = it->second;
        }
        // The server waits for a result when it sent an id; this client has none to give.
        if (invocation.invocationId && state.load() == HubConnectionState::Connected)
            Enqueue(WriteCompletion(*invocation.invocationId, std::nullopt,
                                    std::string("Client did not provide a result.")));
        if (entries.empty()) {
            Log(HubLogLevel::Debug, "No handler for '" + invocation.target + "'.");
            return;
        }
        CallOwner([this, held = gate, entries = std::move(entries), invocation = std::move(invocation)] {
            for (const auto& entry : entries) {
                if (entry->arity >= 0 && static_cast<std::size_t>(entry->arity) != invocation.arguments.size()) {
                    Log(HubLogLevel::Warning, "Dropped an invocation of '" + invocation.target + "': it has " +
                                                  std::to_string(invocation.arguments.size()) +
                                                  " arguments, the handler takes " + std::to_string(entry->arity) +
                                                  ".");
                    continue;
                }
                try {
                    if (auto bad = entry->handler(invocation.arguments)) {
                        Log(HubLogLevel::Warning, "Dropped an invocation of '" + invocation.target + "': argument " +
                                                      std::to_string(*bad + 1) + " does not decode.");
                    }
                } catch (const std::exception& e) {
                    LogThrow(held, "Handler of '" + invocation.target + "' threw: " + e.what());
                } catch (...) {
                    LogThrow(held, "Handler of '" + invocation.target + "' threw.");
                }
                if (held->closed()) return;  // a handler destroyed the connection
            }
        });
    }

    // Ends the connection: the first reason given wins, none is a clean end.
    void End(std::optional<std::string> reason) {
        if (endReason) return;
        endReason = std::move(reason);
        if (state.load() == HubConnectionState::Connected) state.store(HubConnectionState::Disconnecting);
        Disarm(heartbeat);
        // Do not wait forever for a server that stopped answering. Armed first:
        // the writer may run the close at once.
        Arm(closeDeadline, Now() + timings.closeTimeout, [this, weak = std::weak_ptr(socket)] {
            if (auto ws = weak.lock(); ws && socket == ws) {
                Log(HubLogLevel::Warning, "The server did not complete the close in time.");
                ws->Abort();
            }
        });
        // The close handshake goes after whatever is already queued.
        outbox.push_back({std::string(), true});
        KickWriter();
    }

    void Enqueue(std::string text) {
        ++sent;
        outbox.push_back({std::move(text), false});
        lastSend = Now();
        KickWriter();
    }

    // One writer at a time: the flag is set before the writer first runs.
    void KickWriter() {
        if (writing) return;
        writing = true;
        asio::co_spawn(io, WriteLoop(current ? current->id : 0), asio::detached);
    }

    asio::awaitable<void> WriteLoop(std::uint64_t id) {
        auto ws = socket;
        while (!outbox.empty() && ws && current && current->id == id) {
            auto item = std::move(outbox.front());
            outbox.pop_front();
            boost::system::error_code ec;
            bool ok = item.close ? co_await ws->Close(ec) : co_await ws->Write(item.text, ec);
            if (item.close) {
                outbox.clear();
                ws->Abort();
                break;
            }
            if (!ok) {
                outbox.clear();
                if (!endReason) {
                    endReason = "WebSocket write failed: " + ec.message() + ".";
                    ws->Abort();
                }
                break;
            }
        }
        writing = false;
    }

    bool Active(std::uint64_t id) const {
        return current && current->id == id && current->started && !endReason && !shuttingDown;
    }

    // Pings and the server time-out, decided afresh each time the deadline passes.
    void Heartbeat(std::uint64_t id) {
        if (!Active(id)) return;
        auto step = DecideHeartbeat({Now(), lastSend, lastReceive}, timings.keepAliveInterval, timings.serverTimeout);
        if (step.serverTimedOut) {
            auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(timings.serverTimeout).count();
            Log(HubLogLevel::Warning, "No message from the server for " + std::to_string(ms) + " ms.");
            End("Server timeout (" + std::to_string(ms) + " ms) elapsed without receiving a message from the server.");
            if (socket) socket->Abort();  // a silent server will not answer the close either
            return;
        }
        if (step.sendPing) Enqueue(WritePing());
        if (step.nextCheck != TimePoint::max()) Arm(heartbeat, step.nextCheck, [this, id] { Heartbeat(id); });
    }

    void FinishConnection(Attempt& attempt) {
        std::optional<std::string> error = endReason.value_or(std::nullopt);
        if (stopRequested) error.reset();
        Disarm(heartbeat);
        Disarm(handshakeDeadline);
        Disarm(closeDeadline);
        if (socket) socket->Abort();
        socket.reset();
        outbox.clear();
        endReason.reset();
        stopRequested = false;
        current.reset();
        {
            std::lock_guard lock(mutex);
            connectionId.reset();
        }
        (void)attempt;
        NoticeWindow window(noticesPending);
        state.store(HubConnectionState::Disconnected);
        if (error) {
            Log(HubLogLevel::Warning, "Connection to " + RedactedUrl(url) + " closed: " + *error);
        } else {
            Log(HubLogLevel::Information, "Connection to " + RedactedUrl(url) + " closed.");
        }
        // A stop is done before the notice is handed on, so an owner that sees
        // the notice through its dispatcher sees the stop done as well.
        CompleteStops();
        if (!shuttingDown) RaiseClosed(error);
    }

    void RaiseClosed(const std::optional<std::string>& error) {
        std::vector<ClosedHandler> snapshot;
        {
            std::lock_guard lock(mutex);
            snapshot = closedHandlers;
        }
        if (snapshot.empty()) return;
        CallOwner([this, held = gate, snapshot = std::move(snapshot), error] {
            for (const auto& handler : snapshot) {
                try {
                    handler(error);
                } catch (const std::exception& e) {
                    LogThrow(held, std::string("Closed handler threw: ") + e.what());
                } catch (...) {
                    LogThrow(held, "Closed handler threw.");
                }
                if (held->closed()) return;
            }
        });
    }

    // ---- stop ----

    void Stop(std::shared_ptr<HubStopOperation> operation) {
        stops.push_back(std::move(operation));
        auto current_state = state.load();
        if (!current || current_state == HubConnectionState::Disconnected) {
            CompleteStops();
            return;
        }
        stopRequested = true;
        if (!current->started) {
            state.store(HubConnectionState::Disconnecting);
            CancelAttempt(current->id);
            return;
        }
        if (!endReason) {
            Enqueue(WriteClose());
            End(std::nullopt);
        }
    }

    void CompleteStops() {
        auto pending = std::move(stops);
        stops.clear();
        for (auto& stop : pending) stop->Complete();
    }

    // ---- shutdown (owner's thread) ----

    void Shutdown() {
        // On the caller's thread, before anything queued runs: from here on the
        // owner is not called, and a call already running elsewhere is waited for.
        shuttingDown = true;
        gate->Close();
        {
            std::lock_guard lock(mutex);
            handlers.clear();
            closedHandlers.clear();
        }
        asio::post(io, [this] {
            if (current) current->cancelled = true;
            AbortStreams();
            Disarm(heartbeat);
            Disarm(closeDeadline);
            work.reset();
        });
    }

    // Configuration, fixed once made.
    const std::string url;
    const HttpConnectionOptions options;
    const HubConnectionTimings timings;
    const HubLogger logger;
    const HubDispatcher dispatcher;
    const std::shared_ptr<HubClock> clock;
    const std::shared_ptr<Transport::Factory> transport;
    const std::shared_ptr<OwnerGate> gate = std::make_shared<OwnerGate>();

    std::atomic<HubConnectionState> state{HubConnectionState::Disconnected};
    std::atomic<std::uint64_t> nextAttempt{0};
    std::atomic<bool> shuttingDown{false};
    // traffic(): written on the I/O thread (pending also by SendRaw), read anywhere.
    std::atomic<std::uint64_t> sendsPending{0};
    std::atomic<std::uint64_t> sent{0};
    std::atomic<std::uint64_t> received{0};
    // The start whose token the owner is asked for, 0 when none waits (traffic().awaitingOwner).
    std::atomic<std::uint64_t> ownerWait{0};
    // State changes whose notice to the owner (a start's result, the close notice, the
    // records that came with the handshake, the question for a token) is not yet handed
    // to the dispatcher (traffic().noticePending). A NoticeWindow holds one from just
    // before the state moves until the notice is queued, so whoever reads the new state
    // and then this count finds either the notice queued or the count above zero.
    std::atomic<std::uint32_t> noticesPending{0};
    class NoticeWindow {
    public:
        explicit NoticeWindow(std::atomic<std::uint32_t>& count) : count_(count) { ++count_; }
        ~NoticeWindow() { --count_; }
        NoticeWindow(const NoticeWindow&) = delete;
        NoticeWindow& operator=(const NoticeWindow&) = delete;

    private:
        std::atomic<std::uint32_t>& count_;
    };

    // Guarded by `mutex`: read from any thread.
    mutable std::mutex mutex;
    std::optional<std::string> connectionId;
    std::unordered_map<std::string, std::vector<std::shared_ptr<HandlerEntry>>> handlers;
    std::vector<ClosedHandler> closedHandlers;

    // I/O thread only.
    asio::io_context io;
    asio::executor_work_guard<asio::io_context::executor_type> work;
    const std::shared_ptr<Poster> poster;
    std::shared_ptr<asio::ssl::context> tls;
    std::shared_ptr<Attempt> current;
    std::shared_ptr<Transport::HttpRequest> http;
    std::shared_ptr<Transport::WebSocket> socket;
    Deadline heartbeat;
    Deadline handshakeDeadline;
    Deadline closeDeadline;
    asio::steady_timer tokenWait;
    std::vector<std::string> early;  // records that came with the handshake reply
    struct Outgoing {
        std::string text;
        bool close;
    };
    std::deque<Outgoing> outbox;
    bool writing = false;
    TimePoint lastSend{};
    TimePoint lastReceive{};
    // Set once the connection is ending: the error, or none for a clean end.
    std::optional<std::optional<std::string>> endReason;
    bool stopRequested = false;
    std::vector<std::shared_ptr<HubStopOperation>> stops;
    bool deleteWhenDone = false;

    std::thread thread;
};

HubConnection::HubConnection(std::string url, HttpConnectionOptions options, HubConnectionTimings timings,
                             HubLogger logger, HubConnectionHooks hooks)
    : url_(url),
      impl_(std::make_unique<Impl>(std::move(url), std::move(options), timings, std::move(logger), std::move(hooks))) {}

HubConnection::~HubConnection() {
    auto* impl = impl_.release();
    impl->Shutdown();
    if (impl->OnIoThread()) {
        // Called from one of our own handlers on the I/O thread: the thread
        // deletes the rest once that handler returns and its work unwinds.
        impl->deleteWhenDone = true;
        return;
    }
    impl->thread.join();
    delete impl;
}

HubConnectionState HubConnection::state() const { return impl_->state.load(); }

HubTraffic HubConnection::traffic() const {
    // Pending first: a send leaves it only after it was counted as sent.
    HubTraffic t;
    t.sendsPending = impl_->sendsPending.load();
    t.sent = impl_->sent.load();
    t.received = impl_->received.load();
    t.awaitingOwner = impl_->ownerWait.load() != 0;
    t.noticePending = impl_->noticesPending.load() != 0;
    return t;
}

std::optional<std::string> HubConnection::connectionId() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->connectionId;
}

std::shared_ptr<HubStartOperation> HubConnection::StartAsync(std::function<void(const HubStartOperation&)> onDone) {
    auto attempt = std::make_shared<Impl::Attempt>();
    attempt->id = ++impl_->nextAttempt;
    attempt->operation = std::make_shared<HubStartOperation>();
    attempt->operation->control_ = std::make_shared<HubStartOperation::Control>();
    attempt->onDone = std::move(onDone);

    auto expected = HubConnectionState::Disconnected;
    if (!impl_->state.compare_exchange_strong(expected, HubConnectionState::Connecting)) {
        impl_->Post([impl = impl_.get(), attempt, expected] {
            impl->CompleteStart(*attempt, Impl::StartOutcome::Failed,
                                std::string("Cannot start a connection that is ") + ToString(expected) + ".");
        });
        return attempt->operation;
    }
    {
        auto* impl = impl_.get();
        std::lock_guard lock(attempt->operation->control_->mutex);
        attempt->operation->control_->cancel = [impl, poster = impl->poster, id = attempt->id] {
            poster->Post([impl, id] { impl->CancelAttempt(id); });
        };
    }
    impl_->Post([impl = impl_.get(), attempt] { impl->BeginAttempt(attempt); });
    return attempt->operation;
}

std::shared_ptr<HubStopOperation> HubConnection::StopAsync() {
    auto operation = std::make_shared<HubStopOperation>();
    impl_->Post([impl = impl_.get(), operation] { impl->Stop(operation); });
    return operation;
}

void HubConnection::AddHandler(std::string method, int arity, RawHandler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->handlers[std::move(method)].push_back(
        std::make_shared<Impl::HandlerEntry>(Impl::HandlerEntry{arity, std::move(handler)}));
}

void HubConnection::OnRaw(std::string method, std::function<void(const boost::json::array&)> handler) {
    AddHandler(std::move(method), -1, [h = std::move(handler)](const boost::json::array& arguments) {
        h(arguments);
        return std::optional<std::size_t>();
    });
}

void HubConnection::Remove(const std::string& method) {
    std::lock_guard lock(impl_->mutex);
    impl_->handlers.erase(method);
}

void HubConnection::SendRaw(std::string method, boost::json::array arguments) {
    auto text = WriteInvocation(method, arguments);
    ++impl_->sendsPending;
    impl_->Post([impl = impl_.get(), method = std::move(method), text = std::move(text)]() mutable {
        if (impl->state.load() != HubConnectionState::Connected || !impl->current || !impl->current->started ||
            impl->endReason) {
            impl->Log(HubLogLevel::Warning, "Send of '" + method + "' failed: the connection is not active.");
            --impl->sendsPending;
            return;
        }
        impl->Enqueue(std::move(text));
        --impl->sendsPending;
    });
}

void HubConnection::OnClosed(ClosedHandler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->closedHandlers.push_back(std::move(handler));
}

void HubConnection::OnReconnected(std::function<void(const std::optional<std::string>&)> handler) {
    (void)handler;  // never raised: there is no automatic reconnect
}

HubConnectionBuilder& HubConnectionBuilder::WithUrl(std::string url,
                                                    std::function<void(HttpConnectionOptions&)> configure) {
    url_ = std::move(url);
    if (configure) configure(options_);
    return *this;
}

HubConnectionBuilder& HubConnectionBuilder::WithUrl(std::string url, HttpTransportType,
                                                    std::function<void(HttpConnectionOptions&)> configure) {
    return WithUrl(std::move(url), std::move(configure));
}

HubConnectionBuilder& HubConnectionBuilder::WithTimings(HubConnectionTimings timings) {
    timings_ = timings;
    return *this;
}

HubConnectionBuilder& HubConnectionBuilder::WithLogger(HubLogger logger) {
    logger_ = std::move(logger);
    return *this;
}

HubConnectionBuilder& HubConnectionBuilder::WithDispatcher(HubDispatcher dispatcher) {
    hooks_.dispatcher = std::move(dispatcher);
    return *this;
}

HubConnectionBuilder& HubConnectionBuilder::WithClock(std::shared_ptr<HubClock> clock) {
    hooks_.clock = std::move(clock);
    return *this;
}

HubConnectionBuilder& HubConnectionBuilder::WithTransport(std::shared_ptr<Transport::Factory> transport) {
    hooks_.transport = std::move(transport);
    return *this;
}

std::unique_ptr<HubConnection> HubConnectionBuilder::Build() {
    return std::make_unique<HubConnection>(url_, options_, timings_, logger_, hooks_);
}

}  // namespace Palquin::Platform::SignalR
