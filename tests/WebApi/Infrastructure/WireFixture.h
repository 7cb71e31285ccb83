#pragma once

// The Web API road on real HTTP: a virtual-time runtime whose input phase polls
// the platform HTTP client, a loopback server, and the shared pieces of the Web
// API client pointed at that server. Used by the Web API and service tests.

#include "Platform/Engine/Routine.h"
#include "Platform/Engine/Runtime.h"
#include "Platform/Http/HttpClient.h"
#include "WebApi/Infrastructure/HttpResponseHandler.h"
#include "WebApi/Infrastructure/PendingRequestService.h"
#include "WebApi/Infrastructure/PlatformHttpTransport.h"
#include "WebApi/Infrastructure/UrlService.h"
#include "support/LoopbackServer.h"
#include "support/RuntimeFixture.h"

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

namespace Palquin::Testing {

// Pending-request rows kept in memory; a new service on the same store is a restart.
class MemoryPendingRows : public WebApi::Infrastructure::IPendingRequestStore {
public:
    std::vector<Domain::PendingRequests::PendingRequest> rows;
    int nextId = 1;
    Core::Persistent::StoreData::StoreResult<std::vector<Domain::PendingRequests::PendingRequest>> GetAll() override {
        return {rows, {}};
    }
    StoreStatus Insert(Domain::PendingRequests::PendingRequest& e) override {
        e.entityId = "row-" + std::to_string(nextId++);
        rows.push_back(e);
        return {};
    }
    StoreStatus Delete(const Domain::PendingRequests::PendingRequest& e) override {
        std::erase_if(rows, [&](const auto& r) { return r.entityId == e.entityId; });
        return {};
    }
    StoreStatus DeleteAll() override {
        rows.clear();
        return {};
    }
};

class WireFixture : public RuntimeFixture {
protected:
    LoopbackServer server;
    Platform::Http::HttpClient client;
    // Waiting on the sockets for a few milliseconds per frame lets the real server
    // answer within a bounded number of virtual frames.
    Platform::Engine::Subscription poll = runtime().AddFrameHook(
        Platform::Engine::FramePhase::Input, [this] { client.Poll(std::chrono::milliseconds(2)); });
    WebApi::Infrastructure::PlatformHttpTransport transport{client};
    WebApi::Infrastructure::ServerSettings settings{"2", server.BaseUrl()};
    WebApi::Infrastructure::UrlService urls{settings};
    WebApi::Infrastructure::HttpResponseHandler responseHandler;
    Platform::Engine::RoutineRunner runner;

    std::string ApiPath(const std::string& path) const { return "/api/v2/" + path; }

    // Runs frames until `done` holds; fails the test after about three seconds.
    bool Await(const std::function<bool()>& done) { return RunUntil(done, 1500); }
};

}  // namespace Palquin::Testing
