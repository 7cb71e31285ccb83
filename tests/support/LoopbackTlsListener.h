#pragma once

// The listener the loopback TLS servers share (LoopbackHubTls, LoopbackMediaTls): a
// fresh self-signed certificate, a TLS server context, a socket on 127.0.0.1 and an
// ephemeral port, and one I/O thread that hands every accepted connection to the
// server's coroutine. Destruction closes the listener and every connection the server
// tracks, then joins the thread. Asio and Beast stay in the sources of those servers:
// include this only there.
//
//   LoopbackTlsListener listener("IP:127.0.0.1");
//   listener.Start([&](tcp::socket socket) -> asio::awaitable<void> { ... });
//
// Threads: Start once from the owner's thread; Track, Forget and accepting() on the
// I/O thread only.

#include <boost/asio/awaitable.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <thread>

namespace Palquin::Testing {

class LoopbackTlsListener {
public:
    using Socket = boost::asio::ip::tcp::socket;
    using Serve = std::function<boost::asio::awaitable<void>(Socket socket)>;

    // `subjectAltName` in OpenSSL's form: "IP:127.0.0.1", "DNS:other.example".
    explicit LoopbackTlsListener(const std::string& subjectAltName);
    ~LoopbackTlsListener();
    LoopbackTlsListener(const LoopbackTlsListener&) = delete;
    LoopbackTlsListener& operator=(const LoopbackTlsListener&) = delete;

    // Accepts connections and runs `serve` for each on the I/O thread, until destroyed.
    void Start(Serve serve);

    boost::asio::io_context& io() { return io_; }
    boost::asio::ssl::context& tls() { return tls_; }
    std::uint16_t port() const { return port_; }
    const std::string& certificatePem() const { return certificatePem_; }

    // A connection being served: `close` ends it when the listener goes. Forget it when it ends.
    std::uint64_t Track(std::function<void()> close);
    void Forget(std::uint64_t id);
    // False once the listener is closing: a server's own waits end then.
    bool accepting() const { return acceptor_.is_open(); }

private:
    boost::asio::awaitable<void> Accept();

    boost::asio::io_context io_;
    boost::asio::ssl::context tls_;
    boost::asio::ip::tcp::acceptor acceptor_;
    std::string certificatePem_;
    std::uint16_t port_ = 0;
    Serve serve_;
    std::map<std::uint64_t, std::function<void()>> open_;  // I/O thread only
    std::uint64_t nextId_ = 0;
    std::thread thread_;
};

}  // namespace Palquin::Testing
