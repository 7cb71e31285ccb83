/*
 * Serves scripted files over HTTPS and can keep a reply waiting. Test threads change the file
 * table, the held set and the request log under one mutex, and the sessions read them under the
 * same mutex. Talk logs a request, picks its file, waits while the path is held, and then replies.
 * No lock is kept across a co_await, so a waiting session blocks neither the tests nor the other
 * sessions.
 */
#include "support/LoopbackMediaTls.h"

#include "support/LoopbackTlsListener.h"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <chrono>
#include <map>
#include <mutex>
#include <set>

namespace Palquin::Testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

namespace {
constexpr auto NoThrow = asio::as_tuple(asio::use_awaitable);
}  // namespace

struct LoopbackMediaTls::Impl {
    struct File {
        std::string body;
        int status = 200;
    };

    mutable std::mutex mutex;
    std::map<std::string, File> files;
    std::set<std::string> held;
    std::vector<std::string> requested;
    LoopbackTlsListener listener{"IP:127.0.0.1"};  // last: it stops before the files go

    // Takes the mutex itself, so it must not be called with the mutex already held.
    bool IsHeld(const std::string& path) const {
        std::lock_guard lock(mutex);
        return held.count(path) > 0;
    }

    asio::awaitable<void> Serve(tcp::socket socket) {
        beast::ssl_stream<tcp::socket> stream(std::move(socket), listener.tls());
        // The closer refers to the stream in this frame, so it is forgotten before the frame ends.
        const auto id = listener.Track([&stream] {
            boost::system::error_code ignored;
            stream.next_layer().close(ignored);
        });
        co_await Talk(stream);
        listener.Forget(id);
    }

    asio::awaitable<void> Talk(beast::ssl_stream<tcp::socket>& stream) {
        auto [handshakeError] = co_await stream.async_handshake(ssl::stream_base::server, NoThrow);
        if (handshakeError) co_return;
        beast::flat_buffer buffer;
        for (;;) {
            http::request<http::string_body> request;
            auto [readError, n] = co_await http::async_read(stream, buffer, request, NoThrow);
            if (readError) co_return;
            std::string path(request.target());
            // "/q/1.png?v=2" becomes "/q/1.png". Without a '?' find gives npos and substr keeps
            // the whole target.
            path = path.substr(0, path.find('?'));
            File file{"", 404};
            {
                std::lock_guard lock(mutex);
                // Logged before the hold and for every method, so a test can see that a held file
                // was asked for while its reply still waits.
                requested.push_back(path);
                if (auto it = files.find(path); it != files.end() && request.method() == http::verb::get) {
                    // The file is copied here, before the wait. A Serve call made during a hold
                    // changes later requests, not this one.
                    file = it->second;
                }
            }
            // A held file waits on the server's own clock until the test lets it go.
            asio::steady_timer timer(listener.io());
            // Polls every 2 ms, so Release needs no way to wake the session. The accepting() check
            // lets the session end even while its path is still held.
            while (IsHeld(path)) {
                timer.expires_after(std::chrono::milliseconds(2));
                auto [waitError] = co_await timer.async_wait(NoThrow);
                if (waitError || !listener.accepting()) co_return;
            }
            http::response<http::string_body> response{static_cast<http::status>(file.status), request.version()};
            response.body() = file.body;
            response.keep_alive(request.keep_alive());
            response.prepare_payload();
            auto [writeError, written] = co_await http::async_write(stream, response, NoThrow);
            if (writeError || !request.keep_alive()) co_return;
        }
    }
};

LoopbackMediaTls::LoopbackMediaTls() : impl_(std::make_unique<Impl>()) {
    impl_->listener.Start([impl = impl_.get()](tcp::socket socket) { return impl->Serve(std::move(socket)); });
}

LoopbackMediaTls::~LoopbackMediaTls() {
    {
        // The inner scope matters: the lock must be released before impl_, which contains the
        // mutex, is destroyed. Clearing the set lets held sessions leave their wait.
        std::lock_guard lock(impl_->mutex);
        impl_->held.clear();
    }
}

std::string LoopbackMediaTls::BaseUrl() const { return "https://127.0.0.1:" + std::to_string(impl_->listener.port()); }

const std::string& LoopbackMediaTls::certificatePem() const { return impl_->listener.certificatePem(); }

void LoopbackMediaTls::Serve(std::string path, std::string body, int status) {
    std::lock_guard lock(impl_->mutex);
    // Serving a path again replaces its body and status.
    impl_->files[std::move(path)] = {std::move(body), status};
}

void LoopbackMediaTls::Hold(const std::string& path) {
    std::lock_guard lock(impl_->mutex);
    // Holds are a set, not a count: one Release undoes several Hold calls for the same path. A
    // path may be held before it is served.
    impl_->held.insert(path);
}

void LoopbackMediaTls::Release(const std::string& path) {
    std::lock_guard lock(impl_->mutex);
    impl_->held.erase(path);
}

std::vector<std::string> LoopbackMediaTls::Requested() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requested;
}

}  // namespace Palquin::Testing
