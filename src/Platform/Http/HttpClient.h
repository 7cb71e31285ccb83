#pragma once

// Runs WebRequests on libcurl's multi interface without ever blocking the caller.
// Send starts a transfer at once; the frame loop calls Poll() once a frame (AttachTo registers it),
// and each call moves every transfer on as far as the sockets allow and completes the finished ones.
//
//   HttpClient client;
//   auto request = client.Send(WebRequest::Get(url));
//   while (!request->isDone()) client.Poll();   // the runtime does this once a frame
//
// Main thread only. Connections are kept alive and reused between transfers.
// Redirects are not followed, TLS peers and host names are verified, and no
// "Expect: 100-continue" is sent. Only http and https are spoken, except by
// requests made with WebRequest::GetFile.

#include "Platform/Http/WebRequest.h"

#include <chrono>
#include <memory>

namespace Palquin::Platform::Engine {
class Runtime;
}

namespace Palquin::Platform::Http {

class HttpClient {
public:
    HttpClient();
    // Transfers still running are completed as connection errors ("Request aborted").
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts the transfer and returns the same request; the request goes on the wire
    // before Send returns, as far as the socket allows. Sending a request twice
    // throws std::logic_error. A request that cannot even start (a malformed URL, a
    // header given through EditRequestHeaders that cannot go on the wire) is
    // completed at once with a connection error.
    WebRequestPtr Send(WebRequestPtr request);

    // Ends a running transfer as a connection error "Request aborted".
    void Abort(const WebRequestPtr& request);

    // Advances all transfers. With a wait above zero it first sleeps until a socket
    // is ready or the wait passed: for loops outside the frame driver (benchmarks,
    // tests without a runtime); the frame loop passes none.
    void Poll(std::chrono::milliseconds wait = std::chrono::milliseconds(0));

    std::size_t activeTransfers() const;

    // Trusts only these PEM certificates from now on, in place of the system's roots
    // (tests against a loopback TLS server; pinning). Host names are still checked.
    // Empty restores the system's roots.
    void SetTrustedCertificates(std::string pem);

    // Polls in the runtime's input step every frame from now on, until the client
    // is destroyed or attached elsewhere. The runtime must outlive the client.
    void AttachTo(Engine::Runtime& runtime);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Palquin::Platform::Http
