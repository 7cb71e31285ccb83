#pragma once

// Sends the Web API client's requests with the platform HTTP client (libcurl
// multi, advanced once a frame by whoever polls the client).
//
//   Platform::Http::HttpClient client;          // polled in the frame's input phase
//   PlatformHttpTransport transport(client);
//   HttpRequest builder(&hook, transport);
//
// Holds a reference to the client (owned by the composition root). Main thread.

#include "Platform/Http/HttpClient.h"
#include "WebApi/Infrastructure/Request.h"

namespace Palquin::WebApi::Infrastructure {

class PlatformHttpTransport final : public IHttpTransport {
public:
    explicit PlatformHttpTransport(Platform::Http::HttpClient& client) : client_(client) {}

    Platform::Engine::AsyncOperationPtr Start(const RequestPtr& request) override;

    static TransportResult Map(Platform::Http::WebRequestResult result);

private:
    Platform::Http::HttpClient& client_;
};

}  // namespace Palquin::WebApi::Infrastructure
