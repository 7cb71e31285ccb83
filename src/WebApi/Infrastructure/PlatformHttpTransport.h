#pragma once

// Sends the Web API client's requests with the platform HTTP client (libcurl
// multi, advanced once a frame by whoever polls the client).
//
//   Platform::Http::HttpClient client;          // polled in the frame's input phase
//   PlatformHttpTransport transport(client);
//   HttpRequest builder(&hook, transport);
//
// The request goes to the client as it is: the transfer it carries inside shares
// its ownership, so the client holds the request until the transfer ends, and the
// outcome is read from that transfer. Holds a reference to the client (owned by
// the composition root). Main thread.

#include "Platform/Http/HttpClient.h"
#include "WebApi/Infrastructure/Request.h"

namespace Palquin::WebApi::Infrastructure {

class PlatformHttpTransport final : public IHttpTransport {
public:
    explicit PlatformHttpTransport(Platform::Http::HttpClient& client) : client_(client) {}

    Platform::Engine::AsyncOperationPtr Start(const RequestPtr& request) override;

private:
    Platform::Http::HttpClient& client_;
};

}  // namespace Palquin::WebApi::Infrastructure
