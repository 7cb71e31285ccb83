#pragma once

// Hubs on the main-thread dispatcher of a virtual-time runtime, connected to a
// scripted hub server end. Frames run only when the connection queued
// something, so virtual time moves only where a test moves it.

#include "Domain/OAuthTokens.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Random.h"
#include "Presentation/WebSocket/Hub.h"
#include "Presentation/WebSocket/MainThreadDispatcher.h"
#include "Services/Infrastructure/IUserTokenService.h"
#include "WebApi/Infrastructure/ServerSettings.h"
#include "support/RuntimeFixture.h"
#include "support/ScriptedHub.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Palquin::Testing {

class FixedTokens final : public Services::Infrastructure::IUserTokenService {
public:
    std::optional<std::string> token = "token-1";
    std::optional<Domain::OAuthTokens> tokens() const override {
        if (!token) return std::nullopt;
        Domain::OAuthTokens t;
        t.accessToken = token;
        return t;
    }
    void tokens(std::optional<Domain::OAuthTokens>) override {}
    std::optional<std::string> accessToken() const override { return token; }
    void InvalidateAccessToken() override {}
    void Set(std::string, std::string, Core::Utils::DateTime, std::int32_t) override {}
};

// Every draw is the same number, so each retry delay is known exactly.
class FixedRandom final : public Platform::Engine::RandomSource {
public:
    explicit FixedRandom(std::uint32_t value) : value_(value) {}
    std::uint32_t Next() override { return value_; }

private:
    std::uint32_t value_;
};

// Runs a frame (`runFrame`) whenever `dispatcher` holds queued work, until `done` or
// the real-time limit; false at the limit. Frames run only then, so virtual time moves
// only where the test moves it. After a frame of queued work one more frame runs even
// with nothing left queued: a wait that work began is first checked in the next frame,
// and what it waits for (a start's end, say) may have been queued and run within the
// same frame. While nothing is queued, `idleFrame` (when given) runs about once a
// millisecond: a frame that moves no virtual time, so a wait on something another
// thread changes without queuing anything (a connection's state, an operation it
// completes) is checked again, as the app's continuous frames check it.
inline bool PumpQueued(Presentation::WebSocket::MainThreadDispatcher& dispatcher, const std::function<void()>& runFrame,
                       const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5),
                       const std::function<void()>& idleFrame = {}) {
    const auto end = std::chrono::steady_clock::now() + limit;
    int idle = 0;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        if (dispatcher.pendingCount() == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            if (idleFrame && ++idle % 5 == 0) idleFrame();
            continue;
        }
        runFrame();
        if (!done() && dispatcher.pendingCount() == 0) runFrame();
    }
    return true;
}

class HubFixture : public RuntimeFixture {
protected:
    Presentation::WebSocket::MainThreadDispatcher* dispatcher =
        Platform::Engine::GameObject::Create("Dispatcher")->AddComponent<Presentation::WebSocket::MainThreadDispatcher>();
    WebApi::Infrastructure::ServerSettings settings{"2", "http://hub.test"};
    FixedTokens tokens;
    ScriptedHub server;

    ~HubFixture() override { Presentation::WebSocket::Hub::SetRandomSource(nullptr); }

    void Plug(Presentation::WebSocket::Hub& hub) {
        hub.transportFactory = server.Transport();
        hub.Initialize();
        plugged.push_back(&hub);
    }
    std::vector<Presentation::WebSocket::Hub*> plugged;

    // Runs a frame whenever the connection queued something, until `done`.
    bool Pump(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        return PumpQueued(*dispatcher, [this] { RunFrame(); }, done, limit, [this] { RunStillFrame(); });
    }
    // A frame that moves no virtual time.
    void RunStillFrame() {
        const double delta = engine.frameDelta;
        engine.frameDelta = 0;
        RunFrame();
        engine.frameDelta = delta;
    }
    // A fence before a "must not happen" check: returns once nothing more can arrive.
    // No plugged hub is connecting or closing or has a send queued, the scripted server
    // end has nothing unread for any client (ScriptedHub::Quiet), and the dispatcher has
    // run everything they queued (a frame, and one more: see PumpQueued). Frames run only
    // for queued work, so virtual time stays where the test left it. The real-time limit
    // only ends a broken test.
    void Settle(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            // Quiet first: whatever was read before it is in the dispatcher by then.
            const bool quiet = server.Quiet() && !HubInTransit();
            if (dispatcher->pendingCount() > 0) {
                while (dispatcher->pendingCount() > 0) RunFrame();
                RunFrame();
                continue;
            }
            if (quiet) return;
            if (std::chrono::steady_clock::now() > end) {
                ADD_FAILURE() << "a hub still has traffic on its way after " << limit.count() << " ms";
                return;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));  // the I/O thread's turn
        }
    }
    bool HubInTransit() const {
        using State = Platform::SignalR::HubConnectionState;
        for (auto* hub : plugged) {
            auto* c = hub->connection();
            if (!c) continue;
            const auto state = c->state();
            if (state == State::Connecting || state == State::Disconnecting) return true;
            if (c->traffic().sendsPending > 0) return true;
        }
        return false;
    }
};

}  // namespace Palquin::Testing
