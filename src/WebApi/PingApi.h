#pragma once

// The connectivity probe: tells a dead internet connection from an unreachable
// game server by asking a public page outside the game's server. It answers
// only whether the status was 200; nothing is classified, and the request hook
// puts no access token on an address other than the game server's.
//
//   PingApi ping(httpRequest, PingSettings{"https://www.example.org/"});
//   runner.Start(ping.Echo([](bool replied) { ... }));

#include "Platform/Engine/Routine.h"
#include "WebApi/Infrastructure/IHttpRequest.h"

#include <functional>
#include <string>

namespace Palquin::WebApi {

using Platform::Engine::Routine;

// Created at build time; the container is handed that very object.
struct PingSettings {
    // An absolute HTTPS address of a stable public page that answers 200.
    std::string probeAddress = "https://www.google.com/";
};

class IPingApi {
public:
    virtual ~IPingApi() = default;
    // Called once: true only when the page answered HTTP 200.
    virtual Routine Echo(std::function<void(bool)> echoReplied) = 0;
};

class PingApi final : public IPingApi {
public:
    // The settings are read at every call.
    PingApi(Infrastructure::IHttpRequest& httpRequest, const PingSettings& settings)
        : _httpRequest(httpRequest), settings_(settings) {}

    Routine Echo(std::function<void(bool)> echoReplied) override;

private:
    Infrastructure::IHttpRequest& _httpRequest;
    const PingSettings& settings_;
};

}  // namespace Palquin::WebApi
