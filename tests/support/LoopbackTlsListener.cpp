/*
 * Runs a loopback TCP accept loop on one I/O thread and gives each connection to the owner's
 * coroutine as a plain socket, so the TLS handshake is left to that coroutine. The constructor
 * does all the socket setup, so the port and certificate can be read before Start. Shutdown is
 * posted to the I/O thread, which is why the map of open connections has no lock.
 */
#include "support/LoopbackTlsListener.h"

#include "support/SelfSignedCertificate.h"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/use_awaitable.hpp>

namespace Palquin::Testing {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

LoopbackTlsListener::LoopbackTlsListener(const std::string& subjectAltName)
    : tls_(asio::ssl::context::tls_server), acceptor_(io_) {
    auto [certPem, keyPem] = MakeSelfSignedCertificate(subjectAltName);
    certificatePem_ = certPem;
    tls_.use_certificate_chain(asio::buffer(certPem));
    tls_.use_private_key(asio::buffer(keyPem), asio::ssl::context::pem);
    tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
    acceptor_.open(endpoint.protocol());
    acceptor_.bind(endpoint);
    acceptor_.listen();
    port_ = acceptor_.local_endpoint().port();
}

LoopbackTlsListener::~LoopbackTlsListener() {
    if (!thread_.joinable()) return;
    // run() returns only when no work is left, so each tracked close must let its coroutine finish
    // or the join below blocks.
    asio::post(io_, [this] {
        boost::system::error_code ignored;
        acceptor_.close(ignored);
        auto open = open_;  // a close may end its connection, which forgets it
        for (auto& [id, close] : open) close();
    });
    thread_.join();
}

void LoopbackTlsListener::Start(Serve serve) {
    serve_ = std::move(serve);
    // Spawned before the thread starts, because run() returns at once when it has no work.
    asio::co_spawn(io_, Accept(), asio::detached);
    thread_ = std::thread([this] { io_.run(); });
}

asio::awaitable<void> LoopbackTlsListener::Accept() {
    for (;;) {
        auto [ec, socket] = co_await acceptor_.async_accept(asio::as_tuple(asio::use_awaitable));
        if (ec) co_return;
        asio::co_spawn(io_, serve_(std::move(socket)), asio::detached);
    }
}

std::uint64_t LoopbackTlsListener::Track(std::function<void()> close) {
    const auto id = nextId_++;
    open_[id] = std::move(close);
    return id;
}

void LoopbackTlsListener::Forget(std::uint64_t id) { open_.erase(id); }

}  // namespace Palquin::Testing
