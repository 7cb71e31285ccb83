#include "Platform/SignalR/HubConnection.h"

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

#include <atomic>
#include <deque>
#include <exception>
#include <iostream>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace Palquin::Platform::SignalR {

namespace asio = boost::asio;
namespace beast = boost::beast;
using Clock = std::chrono::steady_clock;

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

    Impl(std::string url, HttpConnectionOptions options, HubConnectionTimings timings, HubLogger logger)
        : url(std::move(url)),
          options(std::move(options)),
          timings(timings),
          logger(logger ? std::move(logger) : HubLogger(DefaultLog)),
          work(asio::make_work_guard(io)),
          keepAliveTimer(io),
          serverTimer(io),
          handshakeTimer(io) {
        thread = std::thread([this] { RunThread(); });
    }

    // Everything from here on runs on the I/O thread unless it says otherwise.

    void RunThread() {
        io.run();
        if (deleteWhenDone) {
            thread.detach();
            delete this;
        }
    }

    void Log(HubLogLevel level, const std::string& message) const {
        if (shuttingDown) return;  // the owner is going away: call nothing of theirs
        try {
            logger(level, message);
        } catch (...) {
        }
    }

    bool OnIoThread() const { return std::this_thread::get_id() == thread.get_id(); }

    // Any thread.
    void Post(std::function<void()> work) { asio::post(io, std::move(work)); }

    // ---- start ----

    void BeginAttempt(std::shared_ptr<Attempt> attempt) {
        if (shuttingDown) {
            CompleteStart(*attempt, false, true, "The start was cancelled.");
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
        handshakeTimer.cancel();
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

        // Connected: the start reports success, then messages flow.
        attempt->started = true;
        state.store(HubConnectionState::Connected);
        Log(HubLogLevel::Information, "Connected to " + RedactedUrl(url) + ".");
        CompleteStart(*attempt, true, false, {});

        asio::co_spawn(io, KeepAlive(attempt->id), asio::detached);
        asio::co_spawn(io, WatchServer(attempt->id), asio::detached);
        for (auto& record : early) Dispatch(record);
        early.clear();
        if (!endReason) co_await ReadLoop();
        FinishConnection(*attempt);
    }

    asio::awaitable<void> Open(Attempt& attempt) {
        std::optional<std::string> token;
        if (options.accessTokenProvider) {
            try {
                token = options.accessTokenProvider();
            } catch (const std::exception& e) {
                throw Transport::Failure{std::string("Access token provider failed: ") + e.what()};
            }
        }
        CheckCancelled(attempt);

        std::string target = url;
        std::optional<std::string> connectionToken;
        if (!options.skipNegotiation) {
            for (int redirects = 0;; ++redirects) {
                if (redirects > MaxRedirects) throw Transport::Failure{"Negotiate redirected too many times."};
                auto negotiateUrl = NegotiateUrl(target);
                auto endpoint = negotiateUrl ? ParseEndpoint(*negotiateUrl) : std::nullopt;
                if (!endpoint) throw Transport::Failure{"The hub URL " + RedactedUrl(target) + " is not usable."};

                http = Transport::MakeHttpRequest(io, endpoint->secure, endpoint->secure ? Tls() : nullptr);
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
                    target = redirect->url;
                    if (redirect->accessToken) token = redirect->accessToken;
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

        socket = Transport::MakeWebSocket(io, endpoint->secure, endpoint->secure ? Tls() : nullptr);
        auto ws = socket;
        co_await ws->Open(*endpoint, RequestHeaders(token), timings.handshakeTimeout, MaxMessageSize);
        CheckCancelled(attempt);

        // The hub handshake: our request, then the server's reply as the first record.
        boost::system::error_code ec;
        auto handshake = WriteHandshakeRequest();
        if (!co_await ws->Write(handshake, ec)) throw Transport::Failure{"Handshake could not be sent: " + ec.message()};
        lastSend = Clock::now();

        handshakeTimer.expires_after(timings.handshakeTimeout);
        handshakeTimer.async_wait([this, ws](const boost::system::error_code& error) {
            if (!error && socket == ws && !handshakeDone) {
                handshakeTimedOut = true;
                ws->Abort();
            }
        });
        handshakeDone = false;
        handshakeTimedOut = false;
        reader.Clear();
        early.clear();
        while (!handshakeDone) {
            beast::flat_buffer buffer;
            if (!co_await ws->Read(buffer, ec)) {
                handshakeTimer.cancel();
                CheckCancelled(attempt);
                if (handshakeTimedOut) throw Transport::Failure{"The server did not answer the handshake in time."};
                throw Transport::Failure{"Connection closed during the handshake: " + ec.message()};
            }
            std::vector<std::string> records;
            if (!reader.Feed(beast::buffers_to_string(buffer.data()), records))
                throw Transport::Failure{"Handshake reply is too long."};
            if (records.empty()) continue;
            handshakeDone = true;
            handshakeTimer.cancel();
            auto reply = ParseHandshakeResponse(records.front());
            if (reply.error) throw Transport::Failure{"Handshake was refused: " + *reply.error};
            early.assign(std::make_move_iterator(records.begin() + 1), std::make_move_iterator(records.end()));
        }
        lastReceive = Clock::now();
        CheckCancelled(attempt);
    }

    void CompleteStart(Attempt& attempt, bool succeeded, bool cancelled, std::string error) {
        auto& operation = *attempt.operation;
        operation.succeeded_ = succeeded;
        operation.cancelled_ = cancelled;
        operation.error_ = std::move(error);
        {
            std::lock_guard lock(operation.control_->mutex);
            operation.control_->cancel = nullptr;
        }
        operation.Complete();
        if (attempt.onDone && !shuttingDown) {
            try {
                attempt.onDone(operation);
            } catch (const std::exception& e) {
                Log(HubLogLevel::Error, std::string("Start callback threw: ") + e.what());
            }
        }
    }

    void FinishStart(Attempt& attempt, const std::string& failure) {
        bool cancelled = attempt.cancelled || shuttingDown;
        if (socket) socket->Abort();
        socket.reset();
        http.reset();
        handshakeTimer.cancel();
        reader.Clear();
        early.clear();
        current.reset();
        {
            std::lock_guard lock(mutex);
            connectionId.reset();
        }
        state.store(HubConnectionState::Disconnected);
        if (cancelled) {
            Log(HubLogLevel::Information, "Start of " + RedactedUrl(url) + " was cancelled.");
            CompleteStart(attempt, false, true, "The start was cancelled.");
        } else {
            Log(HubLogLevel::Warning, "Start of " + RedactedUrl(url) + " failed: " + failure);
            CompleteStart(attempt, false, false, failure);
        }
        CompleteStops();
    }

    // ---- connected ----

    asio::awaitable<void> ReadLoop() {
        auto ws = socket;
        while (true) {
            beast::flat_buffer buffer;
            boost::system::error_code ec;
            if (!co_await ws->Read(buffer, ec)) {
                if (!endReason) endReason = DescribeSocketEnd(*ws, ec);
                co_return;
            }
            lastReceive = Clock::now();
            std::vector<std::string> records;
            if (!reader.Feed(beast::buffers_to_string(buffer.data()), records)) {
                End(std::string("A message from the server is too long."));
                co_return;
            }
            for (auto& record : records) {
                Dispatch(record);
                if (endReason) break;
            }
            if (endReason) {
                // Wait for the socket to finish closing so the server sees the close.
                co_await ws->Read(buffer, ec);
                co_return;
            }
        }
    }

    std::optional<std::string> DescribeSocketEnd(const Transport::WebSocket& ws, const boost::system::error_code& ec) {
        if (ec == beast::websocket::error::closed) {
            auto [code, reason] = ws.closeReason();
            if (code == 1000) return std::nullopt;
            return "WebSocket closed with status " + std::to_string(code) + (reason.empty() ? "" : ": " + reason) + ".";
        }
        return "WebSocket connection lost: " + ec.message() + ".";
    }

    void Dispatch(const std::string& record) {
        auto parsed = ParseMessage(record);
        if (auto* error = std::get_if<ParseError>(&parsed)) {
            Log(HubLogLevel::Warning, "Dropped a message that does not parse: " + error->message);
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
        if (entries.empty()) {
            Log(HubLogLevel::Debug, "No handler for '" + invocation.target + "'.");
        }
        for (const auto& entry : entries) {
            if (entry->arity >= 0 && static_cast<std::size_t>(entry->arity) != invocation.arguments.size()) {
                Log(HubLogLevel::Warning, "Dropped an invocation of '" + invocation.target + "': it has " +
                                              std::to_string(invocation.arguments.size()) +
                                              " arguments, the handler takes " + std::to_string(entry->arity) + ".");
                continue;
            }
            try {
                if (auto bad = entry->handler(invocation.arguments)) {
                    Log(HubLogLevel::Warning, "Dropped an invocation of '" + invocation.target + "': argument " +
                                                  std::to_string(*bad + 1) + " does not decode.");
                }
            } catch (const std::exception& e) {
                Log(HubLogLevel::Error, "Handler of '" + invocation.target + "' threw: " + e.what());
            } catch (...) {
                Log(HubLogLevel::Error, "Handler of '" + invocation.target + "' threw.");
            }
        }
        // The server waits for a result when it sent an id; this client has none to give.
        if (invocation.invocationId && state.load() == HubConnectionState::Connected)
            Enqueue(WriteCompletion(*invocation.invocationId, std::nullopt,
                                    std::string("Client did not provide a result.")));
    }

    // Ends the connection: the first reason given wins, none is a clean end.
    void End(std::optional<std::string> reason) {
        if (endReason) return;
        endReason = std::move(reason);
        if (state.load() == HubConnectionState::Connected) state.store(HubConnectionState::Disconnecting);
        // The close handshake goes after whatever is already queued.
        outbox.push_back({std::string(), true});
        KickWriter();
        // Do not wait forever for a server that stopped answering.
        handshakeTimer.expires_after(std::min(timings.handshakeTimeout, std::chrono::milliseconds(5000)));
        handshakeTimer.async_wait([this, ws = socket](const boost::system::error_code& error) {
            if (!error && socket == ws && ws) ws->Abort();
        });
    }

    void Enqueue(std::string text) {
        outbox.push_back({std::move(text), false});
        lastSend = Clock::now();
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

    asio::awaitable<void> KeepAlive(std::uint64_t id) {
        while (Active(id)) {
            keepAliveTimer.expires_at(lastSend + timings.keepAliveInterval);
            boost::system::error_code ec;
            co_await keepAliveTimer.async_wait(asio::redirect_error(asio::use_awaitable, ec));
            if (!Active(id)) break;
            if (Clock::now() - lastSend >= timings.keepAliveInterval) Enqueue(WritePing());
        }
    }

    asio::awaitable<void> WatchServer(std::uint64_t id) {
        while (Active(id)) {
            serverTimer.expires_at(lastReceive + timings.serverTimeout);
            boost::system::error_code ec;
            co_await serverTimer.async_wait(asio::redirect_error(asio::use_awaitable, ec));
            if (!Active(id)) break;
            if (Clock::now() - lastReceive >= timings.serverTimeout) {
                auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(timings.serverTimeout).count();
                Log(HubLogLevel::Warning, "No message from the server for " + std::to_string(ms) + " ms.");
                End("Server timeout (" + std::to_string(ms) +
                    " ms) elapsed without receiving a message from the server.");
                if (socket) socket->Abort();  // a silent server will not answer the close either
            }
        }
    }

    void FinishConnection(Attempt& attempt) {
        std::optional<std::string> error = endReason.value_or(std::nullopt);
        if (stopRequested) error.reset();
        keepAliveTimer.cancel();
        serverTimer.cancel();
        handshakeTimer.cancel();
        if (socket) socket->Abort();
        socket.reset();
        outbox.clear();
        reader.Clear();
        endReason.reset();
        stopRequested = false;
        current.reset();
        {
            std::lock_guard lock(mutex);
            connectionId.reset();
        }
        (void)attempt;
        state.store(HubConnectionState::Disconnected);
        if (error) {
            Log(HubLogLevel::Warning, "Connection to " + RedactedUrl(url) + " closed: " + *error);
        } else {
            Log(HubLogLevel::Information, "Connection to " + RedactedUrl(url) + " closed.");
        }
        if (!shuttingDown) RaiseClosed(error);
        CompleteStops();
    }

    void RaiseClosed(const std::optional<std::string>& error) {
        std::vector<ClosedHandler> snapshot;
        {
            std::lock_guard lock(mutex);
            snapshot = closedHandlers;
        }
        for (const auto& handler : snapshot) {
            try {
                handler(error);
            } catch (const std::exception& e) {
                Log(HubLogLevel::Error, std::string("Closed handler threw: ") + e.what());
            } catch (...) {
                Log(HubLogLevel::Error, "Closed handler threw.");
            }
        }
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
        {
            std::lock_guard lock(mutex);
            handlers.clear();
            closedHandlers.clear();
        }
        Post([this] {
            shuttingDown = true;
            if (current) current->cancelled = true;
            AbortStreams();
            keepAliveTimer.cancel();
            serverTimer.cancel();
            work.reset();
        });
    }

    // Configuration, fixed once made.
    const std::string url;
    const HttpConnectionOptions options;
    const HubConnectionTimings timings;
    const HubLogger logger;

    std::atomic<HubConnectionState> state{HubConnectionState::Disconnected};
    std::atomic<std::uint64_t> nextAttempt{0};

    // Guarded by `mutex`: read from any thread.
    mutable std::mutex mutex;
    std::optional<std::string> connectionId;
    std::unordered_map<std::string, std::vector<std::shared_ptr<HandlerEntry>>> handlers;
    std::vector<ClosedHandler> closedHandlers;

    // I/O thread only.
    asio::io_context io;
    asio::executor_work_guard<asio::io_context::executor_type> work;
    std::shared_ptr<asio::ssl::context> tls;
    std::shared_ptr<Attempt> current;
    std::shared_ptr<Transport::HttpRequest> http;
    std::shared_ptr<Transport::WebSocket> socket;
    asio::steady_timer keepAliveTimer;
    asio::steady_timer serverTimer;
    asio::steady_timer handshakeTimer;
    RecordReader reader{MaxMessageSize};
    std::vector<std::string> early;  // records that came with the handshake reply
    bool handshakeDone = false;
    bool handshakeTimedOut = false;
    struct Outgoing {
        std::string text;
        bool close;
    };
    std::deque<Outgoing> outbox;
    bool writing = false;
    Clock::time_point lastSend{};
    Clock::time_point lastReceive{};
    // Set once the connection is ending: the error, or none for a clean end.
    std::optional<std::optional<std::string>> endReason;
    bool stopRequested = false;
    std::vector<std::shared_ptr<HubStopOperation>> stops;
    bool shuttingDown = false;
    bool deleteWhenDone = false;

    std::thread thread;
};

HubConnection::HubConnection(std::string url, HttpConnectionOptions options, HubConnectionTimings timings,
                             HubLogger logger)
    : url_(url), impl_(std::make_unique<Impl>(std::move(url), std::move(options), timings, std::move(logger))) {}

HubConnection::~HubConnection() {
    auto* impl = impl_.release();
    impl->Shutdown();
    if (impl->OnIoThread()) {
        // Called from one of our own handlers: the thread deletes the rest once it unwinds.
        impl->deleteWhenDone = true;
        return;
    }
    impl->thread.join();
    delete impl;
}

HubConnectionState HubConnection::state() const { return impl_->state.load(); }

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
            impl->CompleteStart(*attempt, false, false,
                                std::string("Cannot start a connection that is ") + ToString(expected) + ".");
        });
        return attempt->operation;
    }
    {
        auto* impl = impl_.get();
        std::lock_guard lock(attempt->operation->control_->mutex);
        attempt->operation->control_->cancel = [impl, id = attempt->id] {
            impl->Post([impl, id] { impl->CancelAttempt(id); });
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
    impl_->Post([impl = impl_.get(), method = std::move(method), text = std::move(text)]() mutable {
        if (impl->state.load() != HubConnectionState::Connected || !impl->current || !impl->current->started ||
            impl->endReason) {
            impl->Log(HubLogLevel::Warning, "Send of '" + method + "' failed: the connection is not active.");
            return;
        }
        impl->Enqueue(std::move(text));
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

std::unique_ptr<HubConnection> HubConnectionBuilder::Build() {
    return std::make_unique<HubConnection>(url_, options_, timings_, logger_);
}

}  // namespace Palquin::Platform::SignalR
