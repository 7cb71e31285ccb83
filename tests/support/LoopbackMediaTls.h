#pragma once

// A media host behind TLS on 127.0.0.1 (a self-signed certificate made with
// the server): serves scripted files over HTTPS GET, 404 for anything else,
// and can hold a file back until the test lets it go, for media that arrive
// late.
//
//   LoopbackMediaTls media;
//   client.SetTrustedCertificates(media.certificatePem());
//   media.Serve("/q/1.png", pngBytes);
//   media.Hold("/q/1.png");           // its reply waits ...
//   media.Release("/q/1.png");        // ... until now
//   EXPECT_EQ(media.Requested(), std::vector<std::string>{"/q/1.png"});
//
// Threads: any; the server runs on its own thread until destroyed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Palquin::Testing {

class LoopbackMediaTls {
public:
    LoopbackMediaTls();
    ~LoopbackMediaTls();
    LoopbackMediaTls(const LoopbackMediaTls&) = delete;
    LoopbackMediaTls& operator=(const LoopbackMediaTls&) = delete;

    // "https://127.0.0.1:<port>".
    std::string BaseUrl() const;
    const std::string& certificatePem() const;

    void Serve(std::string path, std::string body, int status = 200);
    void Hold(const std::string& path);
    void Release(const std::string& path);
    // The paths asked for, in order (without queries).
    std::vector<std::string> Requested() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Palquin::Testing
