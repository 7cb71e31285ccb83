#include "support/LoopbackServer.h"

#include <boost/asio.hpp>
#include <boost/asio/as_tuple.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace Palquin::Testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

// With this token co_await yields a tuple whose first element is the error code, instead of
// throwing. The loops below rely on it: an error breaks out of them and the cleanup after the loop
// still runs.
constexpr auto kNoThrow = asio::as_tuple(asio::use_awaitable);

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal is given no end for b and would read past it
    // if a were longer. The cast to unsigned char is needed since tolower is undefined for
    // negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    // Read as unsigned so that bytes from 0x80 up, such as UTF-8 sequences, are not taken for
    // control characters and pass through unchanged.
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    static const char* hex = "0123456789abcdef";
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

LoopbackRequest ToLogged(const http::request<http::string_body>& req) {
    LoopbackRequest out;
    out.method = std::string(req.method_string());
    out.target = std::string(req.target());
    auto q = out.target.find('?');
    // Splits at the first '?', so "/a?x=1?y" gives path "/a" and query "x=1?y". Without a '?', q
    // is npos and substr returns the whole target.
    out.path = out.target.substr(0, q);
    if (q != std::string::npos) out.query = out.target.substr(q + 1);
    for (const auto& field : req) out.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    out.body = req.body();
    return out;
}

}  // namespace

std::optional<std::string> LoopbackRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (EqualsIgnoreCase(key, name)) return value;
    return std::nullopt;
}

std::string EnvelopeJson(int code, std::string_view message, std::string_view modelJson) {
    std::string out = "{\"code\":" + std::to_string(code) + ",\"message\":";
    // The message is escaped here, while modelJson goes in as it is and so must itself be valid
    // JSON.
    AppendJsonString(out, message);
    out += ",\"model\":";
    out += modelJson;
    out += '}';
    return out;
}

LoopbackReply LoopbackReply::Text(std::string body, int status) {
    LoopbackReply r;
    r.status = status;
    r.headers.emplace_back("Content-Type", "text/plain; charset=utf-8");
    r.body = std::move(body);
    return r;
}

LoopbackReply LoopbackReply::Json(std::string body, int status) {
    LoopbackReply r;
    r.status = status;
    r.headers.emplace_back("Content-Type", "application/json; charset=utf-8");
    r.body = std::move(body);
    return r;
}

LoopbackReply LoopbackReply::Envelope(int code, std::string_view message, std::string_view modelJson, int status) {
    return Json(EnvelopeJson(code, message, modelJson), status);
}

// Leaves headers and body empty; Serve then adds a Content-Length of 0.
LoopbackReply LoopbackReply::Status(int status) {
    LoopbackReply r;
    r.status = status;
    return r;
}

// The request is still logged, and a delay or gate put on this reply is still waited for, before
// the connection is dropped.
LoopbackReply LoopbackReply::Close() {
    LoopbackReply r;
    r.closeWithoutReply = true;
    return r;
}

// Callable on temporaries, for chaining. The returned reference is to the same object, so the
// result must be stored by value before the full expression ends. Headers are appended, so
// repeating a name keeps both.
LoopbackReply&& LoopbackReply::WithHeader(std::string name, std::string value) && {
    headers.emplace_back(std::move(name), std::move(value));
    return std::move(*this);
}

LoopbackReply&& LoopbackReply::WithGate(std::shared_ptr<LoopbackGate> value) && {
    gate = std::move(value);
    return std::move(*this);
}

void LoopbackGate::Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    // The wakes run with mutex_ held, so a wake must not call back into this gate. In return, once
    // Forget has got the lock and returned, its wake is neither running nor going to run. A second
    // Open finds the list empty and wakes nobody.
    for (auto& [id, wake] : waiting_) wake();
    waiting_.clear();
}

bool LoopbackGate::isOpen() const {
    std::lock_guard lock(mutex_);
    return open_;
}

std::uint64_t LoopbackGate::WhenOpen(std::function<void()> wake) {
    std::lock_guard lock(mutex_);
    auto id = ++next_;
    // Testing open_ under the same lock that Open takes means an opening cannot slip in between
    // the test and the registration. If the gate is already open nothing is stored, and a later
    // Forget of this id simply finds no entry.
    if (open_) {
        wake();
    } else {
        waiting_.emplace_back(id, std::move(wake));
    }
    return id;
}

void LoopbackGate::Forget(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    std::erase_if(waiting_, [id](const auto& entry) { return entry.first == id; });
}

LoopbackReply&& LoopbackReply::WithDelay(std::chrono::milliseconds value) && {
    delay = value;
    return std::move(*this);
}

// ---------------------------------------------------------------------------

namespace {

class WebSocketConnection;

}  // namespace

struct LoopbackServer::Impl {
    // The hint 1 says that a single thread runs this context. The acceptor is built from io, so io
    // must stay declared before it.
    asio::io_context io{1};
    tcp::acceptor acceptor{io};
    std::uint16_t port = 0;
    std::thread thread;
    // Makes Stop do its work once, whichever thread calls it. The separate flag `stopping` below
    // is set and read on the server thread and needs no lock.
    bool stopped = false;  // guarded by stopMutex
    std::mutex stopMutex;

    // Routes and log, shared with test threads.
    mutable std::mutex mutex;
    mutable std::condition_variable logged;
    std::atomic<std::size_t> maxBodyBytes{256 * 1024 * 1024};
    std::atomic<std::int64_t> idleReadMilliseconds{0};  // 0: none
    std::map<std::pair<std::string, std::string>, LoopbackHandler> routes;
    struct SocketRoute {
        LoopbackWebSocketHandler handler;
        LoopbackUpgradeScreen screen;
    };
    std::map<std::string, SocketRoute> socketRoutes;
    LoopbackReply fallback = LoopbackReply::Status(404);
    std::vector<LoopbackRequest> log;
    std::size_t connections = 0;

    // Live connections, touched only on the server thread.
    std::uint64_t nextId = 0;
    // Keyed by connection id. Some closers refer to locals of a coroutine, so an entry must be
    // erased or replaced before those locals go away.
    std::map<std::uint64_t, std::function<void()>> closers;
    bool stopping = false;

    // A connection that shows up after Stop began is closed at once, so none outlives it.
    void SetCloser(std::uint64_t id, std::function<void()> closer) {
        if (stopping) {
            closer();
            closers.erase(id);
            return;
        }
        // Assigning under the same id replaces the closer, which is how a connection that turns
        // from HTTP to WebSocket swaps the one for its old stream.
        closers[id] = std::move(closer);
    }

    asio::awaitable<void> Accept();
    asio::awaitable<void> Serve(tcp::socket socket);
    asio::awaitable<void> ServeWebSocket(beast::tcp_stream stream, http::request<http::string_body> req,
                                         LoopbackWebSocketHandler handler, std::uint64_t id);

    void Record(const LoopbackRequest& request) {
        {
            std::lock_guard lock(mutex);
            log.push_back(request);
        }
        // Notified after the lock is released, so a thread woken in WaitForRequests can take the
        // mutex at once.
        logged.notify_all();
    }

    LoopbackReply Answer(const LoopbackRequest& request) {
        LoopbackHandler handler;
        {
            std::lock_guard lock(mutex);
            auto it = routes.find({request.method, request.path});
            if (it == routes.end()) return fallback;
            // The handler is copied and then called without the lock, so it may itself call Route
            // or Requests without deadlocking on this mutex. Replacing a route meanwhile leaves
            // the running copy untouched.
            handler = it->second;
        }
        return handler(request);
    }
};

namespace {

// The sending and closing methods post their work to the executor with a shared_ptr to this
// object, which keeps it alive until that work has run. Apart from the atomic open_ and noDelay_,
// which is set once in the constructor, the private state belongs to the server thread and has no
// lock.
class WebSocketConnection final : public LoopbackWebSocket,
                                  public std::enable_shared_from_this<WebSocketConnection> {
public:
    WebSocketConnection(websocket::stream<beast::tcp_stream> ws, LoopbackRequest upgrade)
        : LoopbackWebSocket(std::move(upgrade)), ws_(std::move(ws)), executor_(ws_.get_executor()),
          keepTimer_(executor_) {
        beast::error_code ec;
        tcp::no_delay option;
        // Asks the socket itself rather than assuming the option set in Accept took effect; a
        // failed query reports false.
        beast::get_lowest_layer(ws_).socket().get_option(option, ec);
        noDelay_ = !ec && option.value();
    }

    bool noDelay() const override { return noDelay_; }

    void KeepSending(std::string message, std::chrono::milliseconds idle) override {
        asio::post(executor_, [self = shared_from_this(), message = std::move(message), idle]() mutable {
            // A second call is ignored, as keeping_ is not reset, so the first message and idle
            // time stay in force.
            if (!self->open_ || self->keeping_) return;
            self->keeping_ = true;
            asio::co_spawn(self->executor_, KeepLoop(self, std::move(message), idle), asio::detached);
        });
    }

    void SendText(std::string message) override { Enqueue({std::move(message)}, false); }
    void SendBinary(std::string message) override { Enqueue({std::move(message)}, true); }
    void SendTextFragments(std::vector<std::string> pieces) override { Enqueue(std::move(pieces), false); }

    void Close(std::uint16_t code, std::string reason) override {
        asio::post(executor_, [self = shared_from_this(), code, reason = std::move(reason)]() mutable {
            if (!self->open_) return;
            // Only noted here. WriteLoop acts on it once the outbox is empty, so messages queued
            // before the close go out first.
            self->closeAfterWrites_ = websocket::close_reason(static_cast<websocket::close_code>(code), reason);
            self->Pump();
        });
    }

    void Drop() override {
        asio::post(executor_, [self = shared_from_this()] { self->Shut(); });
    }

    bool isOpen() const override { return open_.load(); }

    // Server thread only.
    void Shut() {
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(ws_).socket().close(ignored);
    }

    asio::awaitable<void> ReadLoop() {
        beast::flat_buffer buffer;
        for (;;) {
            // Completes once per whole message, however many frames it came in. Consuming n bytes
            // afterwards leaves the buffer empty, so the next message does not start with the old
            // one.
            auto [ec, n] = co_await ws_.async_read(buffer, kNoThrow);
            if (ec) break;
            std::string message = beast::buffers_to_string(buffer.data());
            buffer.consume(n);
            if (onMessage) onMessage(message, !ws_.got_text());
        }
        Finish();
    }

private:
    void Enqueue(std::vector<std::string> pieces, bool binary) {
        asio::post(executor_, [self = shared_from_this(), pieces = std::move(pieces), binary]() mutable {
            if (!self->open_) return;
            self->outbox_.emplace_back(std::move(pieces), binary);
            self->Pump();
        });
    }

    void Pump() {
        // A WebSocket stream allows one write at a time, so a single WriteLoop drains the outbox
        // and later messages just join the queue. A plain bool is enough because this runs on the
        // server thread.
        if (writing_) return;
        writing_ = true;
        asio::co_spawn(executor_, WriteLoop(shared_from_this()), asio::detached);
    }

    // Static, with the owner passed as a shared_ptr parameter: the coroutine frame holds it, so
    // the object outlives each suspension. WriteLoop is built the same way.
    static asio::awaitable<void> KeepLoop(std::shared_ptr<WebSocketConnection> self, std::string message,
                                          std::chrono::milliseconds idle) {
        while (self->open_) {
            self->keepTimer_.expires_at(self->lastSent_ + idle);
            co_await self->keepTimer_.async_wait(kNoThrow);  // cancelled when the connection ends
            if (!self->open_) break;
            // Another message may have gone out during the wait. With idle 100 ms and a write at
            // 60 ms, the timer fires at 100 but only 40 ms have passed, so the loop waits again
            // until 160. Moving lastSent_ forward before queuing keeps the next deadline in the
            // future; otherwise this loop would queue more copies while the write is pending.
            if (std::chrono::steady_clock::now() - self->lastSent_ >= idle) {
                self->lastSent_ = std::chrono::steady_clock::now();  // counted from now, not from when it is written
                self->outbox_.emplace_back(std::vector<std::string>{message}, false);
                self->Pump();
            }
        }
    }

    static asio::awaitable<void> WriteLoop(std::shared_ptr<WebSocketConnection> self) {
        while (self->open_) {
            if (!self->outbox_.empty()) {
                // Moved into the coroutine frame, so the buffers stay valid while the writes are
                // awaited and new messages may be queued meanwhile.
                auto [pieces, binary] = std::move(self->outbox_.front());
                self->outbox_.pop_front();
                self->ws_.binary(binary);
                // One frame per piece; the last one finishes the message.
                beast::error_code ec;
                for (std::size_t i = 0; i < pieces.size() && !ec; ++i) {
                    // The first argument marks the final frame: pieces {"ab", "c"} go out as "ab"
                    // with false, then "c" with true. An empty list of pieces sends no frame.
                    auto [error, n] = co_await self->ws_.async_write_some(i + 1 == pieces.size(),
                                                                          asio::buffer(pieces[i]), kNoThrow);
                    ec = error;
                }
                self->lastSent_ = std::chrono::steady_clock::now();
                if (ec) break;
            } else if (self->closeAfterWrites_) {
                auto reason = *self->closeAfterWrites_;
                self->closeAfterWrites_.reset();
                auto [ec] = co_await self->ws_.async_close(reason, kNoThrow);
                (void)ec;
                break;
            } else {
                break;
            }
        }
        // No suspension lies between finding the outbox empty and this line, so a message cannot
        // be queued unseen in between; the next Pump starts a new loop.
        self->writing_ = false;
    }

    void Finish() {
        // The exchange lets the rest run once, so onClosed is called at most once.
        if (!open_.exchange(false)) return;
        // Wakes KeepLoop, which sees open_ false, returns and lets go of its shared_ptr. Without
        // it, the pending timer would keep the io_context busy and hold up the join in Stop.
        keepTimer_.cancel();
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().close(ignored);
        if (onClosed) onClosed();
    }

    websocket::stream<beast::tcp_stream> ws_;
    asio::any_io_executor executor_;
    std::atomic<bool> open_{true};
    bool writing_ = false;
    // One entry per message: its pieces, and whether it is binary.
    std::deque<std::pair<std::vector<std::string>, bool>> outbox_;
    std::optional<websocket::close_reason> closeAfterWrites_;
    asio::steady_timer keepTimer_;
    bool keeping_ = false;
    // Starts at construction, so the first keep-alive is timed from when the connection was
    // accepted.
    std::chrono::steady_clock::time_point lastSent_ = std::chrono::steady_clock::now();
    bool noDelay_ = false;
};

}  // namespace

asio::awaitable<void> LoopbackServer::Impl::Accept() {
    for (;;) {
        auto [ec, socket] = co_await acceptor.async_accept(kNoThrow);
        // Stop closes the acceptor, which completes the pending accept with an error and ends this
        // loop.
        if (ec) co_return;
        // Pushes go out at once, as a real server sends them, not held for Nagle.
        beast::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        {
            std::lock_guard lock(mutex);
            ++connections;
        }
        // Spawned rather than awaited, so the next connection can be accepted while this one is
        // served.
        asio::co_spawn(io, Serve(std::move(socket)), asio::detached);
    }
}

asio::awaitable<void> LoopbackServer::Impl::Serve(tcp::socket socket) {
    beast::tcp_stream stream(std::move(socket));
    auto delayTimer = std::make_shared<asio::steady_timer>(io);  // shared: a gate may wake it late
    const std::uint64_t id = nextId++;
    // The session may be waiting on the socket or on the timer, so closing must end both kinds of
    // wait. The stream is captured by reference, so this closer has to be replaced or erased
    // before the stream is gone.
    SetCloser(id, [&stream, delayTimer] {
        beast::error_code ignored;
        stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream.socket().close(ignored);
        delayTimer->cancel();
    });

    // Kept across requests, because a read may already have taken in bytes of the next request.
    // The parser handles a single message and is made anew each time.
    beast::flat_buffer buffer;
    for (;;) {
        http::request_parser<http::string_body> parser;
        parser.body_limit(maxBodyBytes.load());
        // The deadline covers the whole request, header and body, and on a kept-alive connection
        // also the wait for the next one to begin. It is lifted right after the read so that it
        // does not cut off the reply.
        if (const auto idle = idleReadMilliseconds.load(); idle > 0) stream.expires_after(std::chrono::milliseconds(idle));
        auto [readError, n] = co_await http::async_read(stream, buffer, parser, kNoThrow);
        stream.expires_never();
        // A request refused here has not reached Record, so it does not appear in the log.
        if (readError == http::error::body_limit) {
            http::response<http::string_body> tooLarge{http::status::payload_too_large, 11};
            tooLarge.set(http::field::connection, "close");
            tooLarge.prepare_payload();
            co_await http::async_write(stream, tooLarge, kNoThrow);
            // Closed with the rest of the body unread, the socket would reset the connection
            // and the peer could lose the refusal before reading it. So stop sending, then
            // read and drop what still comes, until the peer closes or a short while passes.
            beast::error_code ignored;
            stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
            // Set once for the whole drain, not per read, so a peer that keeps sending cannot
            // extend it.
            stream.expires_after(std::chrono::seconds(2));
            std::string scratch(16 * 1024, '\0');
            for (;;) {
                auto [drainError, drained] = co_await stream.async_read_some(asio::buffer(scratch), kNoThrow);
                if (drainError) break;
            }
            break;
        }
        if (readError) break;
        auto req = parser.release();
        LoopbackRequest logged = ToLogged(req);
        // Logged before any answer is chosen or sent, so a client that has its reply will find its
        // request in the log.
        Record(logged);

        std::optional<LoopbackReply> refusal;
        if (websocket::is_upgrade(req)) {
            // Copied under the lock, like the HTTP handlers, so that screen and handler run
            // without it. A path without a socket route leaves both empty, and the request goes on
            // to Answer.
            SocketRoute route;
            {
                std::lock_guard lock(mutex);
                auto it = socketRoutes.find(logged.path);
                if (it != socketRoutes.end()) route = it->second;
            }
            if (route.screen) refusal = route.screen(logged);
            if (route.handler && !refusal) {
                // The stream is moved away, so the cleanup at the end of this function must be
                // skipped; ServeWebSocket removes the closer itself.
                co_await ServeWebSocket(std::move(stream), std::move(req), std::move(route.handler), id);
                co_return;
            }
        }

        LoopbackReply reply = refusal ? std::move(*refusal) : Answer(logged);
        if (reply.delay.count() > 0) {
            delayTimer->expires_after(reply.delay);
            auto [waitError] = co_await delayTimer->async_wait(kNoThrow);
            // An error means the closer cancelled the timer, so the connection is ending and no
            // reply is due.
            if (waitError || !stream.socket().is_open()) break;
        }
        if (reply.gate) {
            // The gate's wake runs on the opener's thread and only posts the cancel
            // here; it is forgotten before this session can end.
            delayTimer->expires_at(asio::steady_timer::time_point::max());
            // An opening cannot be missed: the wake only posts the cancel, and this thread cannot
            // run posted work until the coroutine suspends in async_wait below. That holds even if
            // the gate is already open and the wake is called at once.
            auto wake = reply.gate->WhenOpen([this, timer = std::weak_ptr(delayTimer)] {
                asio::post(io, [timer] {
                    if (auto t = timer.lock()) t->cancel();
                });
            });
            // The result is ignored because being cancelled is the normal way out, both for an
            // opened gate and for a closing server. The test after Forget tells the two apart.
            co_await delayTimer->async_wait(kNoThrow);
            reply.gate->Forget(wake);
            if (!reply.gate->isOpen() || !stream.socket().is_open()) break;
        }
        if (reply.closeWithoutReply) break;

        http::response<http::string_body> res;
        res.version(req.version());
        res.result(static_cast<unsigned>(reply.status));
        bool hasLength = false;
        std::optional<std::string> connection;
        for (const auto& [name, value] : reply.headers) {
            // Insert keeps repeated names, so two Set-Cookie headers are both sent; set would
            // replace the first.
            res.insert(name, value);
            if (EqualsIgnoreCase(name, "Content-Length")) hasLength = true;
            if (EqualsIgnoreCase(name, "Connection")) connection = value;
        }
        res.body() = std::move(reply.body);
        if (!hasLength) res.content_length(res.body().size());
        // A scripted "Connection" header is sent as given and decides whether the connection stays.
        bool keepAlive = connection ? !EqualsIgnoreCase(*connection, "close") : req.keep_alive();
        if (!connection) res.keep_alive(keepAlive);
        http::serializer<false, http::string_body> serializer(res);
        auto [writeError, written] = co_await http::async_write(stream, serializer, kNoThrow);
        if (writeError || !keepAlive) break;
    }
    beast::error_code ignored;
    stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream.socket().close(ignored);
    // Erased while the stream still exists, since the closer refers to it.
    closers.erase(id);
}

asio::awaitable<void> LoopbackServer::Impl::ServeWebSocket(beast::tcp_stream stream,
                                                           http::request<http::string_body> req,
                                                           LoopbackWebSocketHandler handler, std::uint64_t id) {
    // Takes over the id given by Serve, and replaces that closer before the first suspension here,
    // as it refers to a stream that has been moved from.
    websocket::stream<beast::tcp_stream> ws(std::move(stream));
    SetCloser(id, [&ws] {
        beast::error_code ignored;
        beast::get_lowest_layer(ws).socket().close(ignored);
    });
    auto [ec] = co_await ws.async_accept(req, kNoThrow);
    // Stop may have begun while the handshake was finishing; the handler must not be given such a
    // connection.
    if (ec || stopping) {
        closers.erase(id);
        co_return;
    }
    auto connection = std::make_shared<WebSocketConnection>(std::move(ws), ToLogged(req));
    // A weak_ptr, so the closers map does not itself keep the connection alive.
    SetCloser(id, [weak = std::weak_ptr<WebSocketConnection>(connection)] {
        if (auto c = weak.lock()) c->Shut();
    });
    // Called before the first read, so callbacks set in the handler miss no message.
    handler(connection);
    co_await connection->ReadLoop();
    closers.erase(id);
}

// ---------------------------------------------------------------------------

LoopbackServer::LoopbackServer(std::uint16_t port) : impl_(std::make_unique<Impl>()) {
    tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), port);
    impl_->acceptor.open(endpoint.protocol());
    impl_->acceptor.set_option(tcp::acceptor::reuse_address(true));
    impl_->acceptor.bind(endpoint);
    impl_->acceptor.listen();
    // Read back from the bound socket, because with port 0 the system picks the number.
    impl_->port = impl_->acceptor.local_endpoint().port();
    // Spawned before the thread starts, as run() returns at once when there is no work. The socket
    // is already listening, so a client may connect as soon as the constructor returns.
    asio::co_spawn(impl_->io, impl_->Accept(), asio::detached);
    impl_->thread = std::thread([impl = impl_.get()] { impl->io.run(); });
}

LoopbackServer::~LoopbackServer() { Stop(); }

void LoopbackServer::Stop() {
    {
        std::lock_guard lock(impl_->stopMutex);
        if (impl_->stopped) return;
        impl_->stopped = true;
    }
    // The acceptor and the closers belong to the server thread, so they are closed there. The
    // io_context is not stopped by force: sessions see their sockets fail and finish, including
    // their onClosed calls, and then run() returns.
    asio::post(impl_->io, [impl = impl_.get()] {
        beast::error_code ignored;
        impl->stopping = true;
        impl->acceptor.close(ignored);
        // Closers erase themselves as their sessions end; work on a copy.
        auto closers = impl->closers;
        for (auto& [id, close] : closers) close();
    });
    if (impl_->thread.joinable()) impl_->thread.join();
}

std::uint16_t LoopbackServer::port() const { return impl_->port; }

std::string LoopbackServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(impl_->port); }

std::string LoopbackServer::Url(std::string_view pathAndQuery) const {
    return BaseUrl() + std::string(pathAndQuery);
}

std::string LoopbackServer::WebSocketUrl(std::string_view pathAndQuery) const {
    return "ws://127.0.0.1:" + std::to_string(impl_->port) + std::string(pathAndQuery);
}

void LoopbackServer::SetLimits(std::size_t maxBodyBytes, std::chrono::milliseconds idleReadTimeout) {
    // Both limits are atomics that Serve loads before each request, so a change applies from the
    // next read. An idle time of zero or less sets no deadline.
    impl_->maxBodyBytes = maxBodyBytes;
    impl_->idleReadMilliseconds = idleReadTimeout.count();
}

void LoopbackServer::Route(std::string method, std::string path, LoopbackReply reply) {
    // Each request gets a copy of the reply, but the copies share one gate, so after it is opened
    // later requests are not held back.
    Route(std::move(method), std::move(path), [reply = std::move(reply)](const LoopbackRequest&) { return reply; });
}

void LoopbackServer::Route(std::string method, std::string path, LoopbackHandler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->routes[{std::move(method), std::move(path)}] = std::move(handler);
}

void LoopbackServer::RouteSequence(std::string method, std::string path, std::vector<LoopbackReply> replies) {
    // Keeps the list non-empty, since list.size() - 1 below would wrap around for an empty one.
    if (replies.empty()) replies.push_back(LoopbackReply::Status(404));
    // Shared, because Answer copies the handler for each request; a counter held by value would
    // start at 0 every time.
    auto state = std::make_shared<std::pair<std::vector<LoopbackReply>, std::size_t>>(std::move(replies), 0);
    Route(std::move(method), std::move(path), [state](const LoopbackRequest&) {
        auto& [list, next] = *state;  // handlers run one at a time on the server thread
        // With two replies, next values 0, 1, 2 pick entries 0, 1, 1, so the last one repeats.
        const auto& reply = list[std::min(next, list.size() - 1)];
        ++next;
        return reply;
    });
}

void LoopbackServer::RemoveRoute(const std::string& method, const std::string& path) {
    std::lock_guard lock(impl_->mutex);
    impl_->routes.erase({method, path});
}

void LoopbackServer::SetFallback(LoopbackReply reply) {
    std::lock_guard lock(impl_->mutex);
    impl_->fallback = std::move(reply);
}

void LoopbackServer::RouteWebSocket(std::string path, LoopbackWebSocketHandler handler, LoopbackUpgradeScreen screen) {
    std::lock_guard lock(impl_->mutex);
    // Keyed by path alone, and a later call for the same path replaces both the handler and the
    // screen.
    impl_->socketRoutes[std::move(path)] = {std::move(handler), std::move(screen)};
}

std::vector<LoopbackRequest> LoopbackServer::Requests() const {
    std::lock_guard lock(impl_->mutex);
    // A copy, so the caller can look through it without the lock while requests keep coming in.
    return impl_->log;
}

std::vector<LoopbackRequest> LoopbackServer::RequestsTo(std::string_view path) const {
    std::lock_guard lock(impl_->mutex);
    std::vector<LoopbackRequest> out;
    for (const auto& r : impl_->log)
        if (r.path == path) out.push_back(r);
    return out;
}

std::size_t LoopbackServer::RequestCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->log.size();
}

std::optional<LoopbackRequest> LoopbackServer::LastRequest() const {
    std::lock_guard lock(impl_->mutex);
    if (impl_->log.empty()) return std::nullopt;
    return impl_->log.back();
}

void LoopbackServer::ClearRequests() {
    std::lock_guard lock(impl_->mutex);
    // WaitForRequests counts what is in the log, so its count starts again from zero after this;
    // ConnectionCount is unaffected.
    impl_->log.clear();
}

bool LoopbackServer::WaitForRequests(std::size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(impl_->mutex);
    // The condition is tested before waiting, so requests already logged count, and the result is
    // false if the time runs out first. Do not call this from a handler: it would block the thread
    // that does the logging.
    return impl_->logged.wait_for(lock, limit, [&] { return impl_->log.size() >= count; });
}

std::size_t LoopbackServer::ConnectionCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->connections;
}

}  // namespace Palquin::Testing
