#include "support/Fence.h"

#include "Platform/Engine/BackgroundJob.h"
#include "Platform/Http/HttpClient.h"
#include "Platform/SignalR/HubConnection.h"
#include "support/LoopbackHub.h"

#include <gtest/gtest.h>

#include <thread>

namespace Palquin::Testing {

using Platform::SignalR::HubConnectionState;

void TrafficFence::Watch(Platform::Http::HttpClient& http) { http_.push_back(&http); }

void TrafficFence::Watch(LoopbackHub& hub, HubClient client) { hubs_.push_back({&hub, std::move(client)}); }

void TrafficFence::Clear() {
    http_.clear();
    hubs_.clear();
}

std::string TrafficFence::InFlight() const {
    std::string out;
    for (auto* http : http_)
        if (auto n = http->activeTransfers()) out += std::to_string(n) + " HTTP transfer(s); ";
    // A large reply is read into its model off the main thread once its transfer ended.
    if (auto n = Platform::Engine::BackgroundJob::running()) out += std::to_string(n) + " reply read(s) in the background; ";
    for (const auto& hub : hubs_) {
        auto* connection = hub.client ? hub.client() : nullptr;
        if (!connection) continue;
        const auto state = connection->state();
        const auto& url = connection->url();
        const auto client = connection->traffic();
        // Read after the state: a connection that just connected, failed to start or
        // closed may not have handed the app its notice yet, and until it has, the
        // frames must wait for it as for a message.
        if (client.noticePending) {
            out += url + " is " + ToString(state) + ", its notice not yet handed to the app; ";
            continue;
        }
        if (state == HubConnectionState::Connecting || state == HubConnectionState::Disconnecting) {
            // A start that asked for its token through the main thread waits for the
            // next frame to answer; any other step of a start or a close is on the wire.
            if (client.awaitingOwner) continue;
            out += url + " is " + (state == HubConnectionState::Connecting ? "connecting" : "closing") + "; ";
            continue;
        }
        if (client.sendsPending > 0) out += url + ": " + std::to_string(client.sendsPending) + " send(s) queued; ";
        if (state != HubConnectionState::Connected) continue;
        const auto server = hub.server->NewestTraffic();
        if (!server) {
            out += url + ": the server dropped the client, which has not noticed yet; ";
            continue;
        }
        if (server->read < client.sent)
            out += url + ": " + std::to_string(client.sent - server->read) + " message(s) to the server; ";
        if (client.received < server->queued)
            out += url + ": " + std::to_string(server->queued - client.received) + " message(s) to the app; ";
    }
    return out;
}

bool TrafficFence::Await(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // Moves transfers on without running a frame: a finished one is only marked done,
        // and the next frame resumes whoever waits for it.
        for (auto* http : http_) http->Poll();
        const auto travelling = InFlight();
        if (travelling.empty()) return true;
        if (std::chrono::steady_clock::now() > end) {
            ADD_FAILURE() << "still on its way after " << limit.count() << " ms: " << travelling;
            return false;
        }
        // The other end is another thread of this process: wait on the transfers' sockets
        // when there are any, else give that thread the processor for a moment. The hub
        // counters have no notice of their own; this loop reads them until they agree.
        bool waited = false;
        for (auto* http : http_) {
            if (http->activeTransfers() == 0) continue;
            http->Poll(std::chrono::milliseconds(1));
            waited = true;
            break;
        }
        if (!waited) std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

}  // namespace Palquin::Testing
