#pragma once

// Tells a dead server from a dead internet connection by fetching a public page
// outside the game's server.
//
//   runner.Start(ping.Echo([](bool replied) { ShowMessage(replied ? ServerDown : NoInternet); }));
//
// No reachability check, no ServiceResponse and no central preprocessing: the
// probe answers only true (HTTP 200) or false (anything else). Holds a reference
// to the ping client (owned by the composition root). Main thread.

#include "Platform/Engine/Routine.h"
#include "WebApi/PingApi.h"

#include <functional>

namespace Palquin::Services::Infrastructure {

class IPingService {
public:
    virtual ~IPingService() = default;
    virtual Platform::Engine::Routine Echo(std::function<void(bool)> echoReplied) = 0;
};

class PingService final : public IPingService {
public:
    explicit PingService(WebApi::IPingApi& pingApi) : pingApi_(pingApi) {}

    Platform::Engine::Routine Echo(std::function<void(bool)> echoReplied) override {
        co_await pingApi_.Echo(std::move(echoReplied));
    }

private:
    WebApi::IPingApi& pingApi_;
};

}  // namespace Palquin::Services::Infrastructure
