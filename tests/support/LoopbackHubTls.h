#pragma once

// A hub behind TLS on 127.0.0.1, with a self-signed certificate made when the
// hub is made, for tests of certificate checks. It answers negotiate over HTTPS
// and takes the upgrade and the JSON handshake over WSS (an unusable handshake
// gets an error and the close); nothing more.
//
//   LoopbackHubTls hub("IP:127.0.0.1");
//   options.extraTrustedCertificatesPem = hub.certificatePem();
//   ... start a connection to hub.Url() ...
//
// Threads: any; the server runs on its own thread until destroyed.

#include <cstddef>
#include <memory>
#include <string>

namespace Palquin::Testing {

class LoopbackHubTls {
public:
    // `subjectAltName` in OpenSSL's form: "IP:127.0.0.1", "DNS:other.example".
    explicit LoopbackHubTls(std::string subjectAltName = "IP:127.0.0.1");
    ~LoopbackHubTls();
    LoopbackHubTls(const LoopbackHubTls&) = delete;
    LoopbackHubTls& operator=(const LoopbackHubTls&) = delete;

    // "https://127.0.0.1:<port>/hub".
    std::string Url() const;
    const std::string& certificatePem() const;

    std::size_t negotiations() const;
    std::size_t handshakes() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Palquin::Testing
