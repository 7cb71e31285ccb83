#include "support/LoopbackHubTls.h"

#include "support/LoopbackHub.h"
#include "support/SelfSignedCertificate.h"

#include "Platform/SignalR/HubProtocol.h"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <functional>
#include <map>
#include <stdexcept>
#include <thread>

namespace Palquin::Testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

namespace {

constexpr auto NoThrow = asio::as_tuple(asio::use_awaitable);

std::string ToPem(const std::function<int(BIO*)>& write) {
    BIO* bio = BIO_new(BIO_s_mem());
    if (!bio || write(bio) != 1) {
        BIO_free(bio);
        throw std::runtime_error("PEM write failed");
    }
    char* data = nullptr;
    long size = BIO_get_mem_data(bio, &data);
    std::string pem(data, static_cast<std::size_t>(size));
    BIO_free(bio);
    return pem;
}

}  // namespace

std::pair<std::string, std::string> MakeSelfSignedCertificate(const std::string& subjectAltName) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    if (!key || !cert) throw std::runtime_error("key generation failed");
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("loopback hub"), -1,
                               -1, 0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, subjectAltName},
                              std::pair{NID_basic_constraints, std::string("critical,CA:TRUE")}}) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
        if (!extension) throw std::runtime_error("certificate extension failed");
        X509_add_ext(cert, extension, -1);
        X509_EXTENSION_free(extension);
    }
    if (X509_sign(cert, key, EVP_sha256()) == 0) throw std::runtime_error("certificate signing failed");
    auto certPem = ToPem([&](BIO* bio) { return PEM_write_bio_X509(bio, cert); });
    auto keyPem = ToPem([&](BIO* bio) {
        return PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    });
    X509_free(cert);
    EVP_PKEY_free(key);
    return {certPem, keyPem};
}

struct LoopbackHubTls::Impl {
    asio::io_context io;
    ssl::context tls{ssl::context::tls_server};
    tcp::acceptor acceptor{io};
    std::string certificatePem;
    std::uint16_t port = 0;
    std::atomic<std::size_t> negotiations{0};
    std::atomic<std::size_t> handshakes{0};
    std::map<std::uint64_t, std::function<void()>> closers;  // server thread only
    std::uint64_t nextId = 0;
    std::thread thread;

    asio::awaitable<void> Accept() {
        for (;;) {
            auto [ec, socket] = co_await acceptor.async_accept(NoThrow);
            if (ec) co_return;
            asio::co_spawn(io, Serve(std::move(socket)), asio::detached);
        }
    }

    asio::awaitable<void> Serve(tcp::socket socket) {
        auto id = nextId++;
        websocket::stream<beast::ssl_stream<beast::tcp_stream>> ws(std::move(socket), tls);
        closers[id] = [&ws] { beast::get_lowest_layer(ws).close(); };
        co_await Talk(ws);
        closers.erase(id);
    }

    asio::awaitable<void> Talk(websocket::stream<beast::ssl_stream<beast::tcp_stream>>& ws) {
        auto& stream = ws.next_layer();
        auto [handshakeError] = co_await stream.async_handshake(ssl::stream_base::server, NoThrow);
        if (handshakeError) co_return;  // the client refused our certificate, as it should when untrusted

        beast::flat_buffer buffer;
        for (;;) {
            http::request<http::string_body> request;
            auto [readError, n] = co_await http::async_read(stream, buffer, request, NoThrow);
            if (readError) co_return;
            if (websocket::is_upgrade(request)) {
                auto [acceptError] = co_await ws.async_accept(request, NoThrow);
                if (acceptError) co_return;
                co_await Hub(ws);
                co_return;
            }
            http::response<http::string_body> response{http::status::not_found, request.version()};
            if (request.method() == http::verb::post && request.target().find("/negotiate") != beast::string_view::npos) {
                ++negotiations;
                response.result(http::status::ok);
                response.set(http::field::content_type, "application/json");
                response.body() =
                    R"({"connectionId":"c","connectionToken":"t","negotiateVersion":1,"availableTransports":[)"
                    R"({"transport":"WebSockets","transferFormats":["Text"]}]})";
            }
            response.keep_alive(request.keep_alive());
            response.prepare_payload();
            auto [writeError, written] = co_await http::async_write(stream, response, NoThrow);
            if (writeError || !request.keep_alive()) co_return;
        }
    }

    asio::awaitable<void> Hub(websocket::stream<beast::ssl_stream<beast::tcp_stream>>& ws) {
        Platform::SignalR::RecordReader reader;
        bool handshaken = false;
        for (;;) {
            beast::flat_buffer buffer;
            auto [ec, n] = co_await ws.async_read(buffer, NoThrow);
            if (ec) co_return;
            std::vector<std::string> records;
            reader.Feed(beast::buffers_to_string(buffer.data()), records);
            for (const auto& record : records) {
                if (handshaken) continue;
                // A handshake it cannot use gets an error and the close, as on the plain hub.
                auto error = HandshakeRequestError(record);
                auto reply = Platform::SignalR::WriteHandshakeResponse(error);
                auto [writeError, written] = co_await ws.async_write(asio::buffer(reply), NoThrow);
                if (writeError) co_return;
                if (error) {
                    co_await ws.async_close(websocket::close_code::normal, NoThrow);
                    co_return;
                }
                handshaken = true;
                ++handshakes;
            }
        }
    }
};

LoopbackHubTls::LoopbackHubTls(std::string subjectAltName) : impl_(std::make_unique<Impl>()) {
    auto [certPem, keyPem] = MakeSelfSignedCertificate(subjectAltName);
    impl_->certificatePem = certPem;
    impl_->tls.use_certificate_chain(asio::buffer(certPem));
    impl_->tls.use_private_key(asio::buffer(keyPem), ssl::context::pem);

    tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
    impl_->acceptor.open(endpoint.protocol());
    impl_->acceptor.bind(endpoint);
    impl_->acceptor.listen();
    impl_->port = impl_->acceptor.local_endpoint().port();
    asio::co_spawn(impl_->io, impl_->Accept(), asio::detached);
    impl_->thread = std::thread([impl = impl_.get()] { impl->io.run(); });
}

LoopbackHubTls::~LoopbackHubTls() {
    asio::post(impl_->io, [impl = impl_.get()] {
        beast::error_code ignored;
        impl->acceptor.close(ignored);
        auto closers = impl->closers;
        for (auto& [id, close] : closers) close();
    });
    impl_->thread.join();
}

std::string LoopbackHubTls::Url() const { return "https://127.0.0.1:" + std::to_string(impl_->port) + "/hub"; }

const std::string& LoopbackHubTls::certificatePem() const { return impl_->certificatePem; }

std::size_t LoopbackHubTls::negotiations() const { return impl_->negotiations.load(); }

std::size_t LoopbackHubTls::handshakes() const { return impl_->handshakes.load(); }

}  // namespace Palquin::Testing
