// A hub connection given the main-thread dispatcher: the token provider, start
// results and handlers run in a frame on the main thread, never on the I/O thread.

#include "Presentation/WebSocket/MainThreadDispatcher.h"

#include "Platform/Engine/GameObject.h"
#include "Platform/SignalR/HubConnection.h"
#include "Platform/SignalR/HubProtocol.h"
#include "support/RuntimeFixture.h"
#include "support/ScriptedHub.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Palquin::Platform::SignalR;
using Palquin::Platform::Engine::GameObject;
using Palquin::Presentation::WebSocket::MainThreadDispatcher;

namespace {

class HubDispatchTest : public Palquin::Testing::RuntimeFixture {
protected:
    MainThreadDispatcher* dispatcher = GameObject::Create("Dispatcher")->AddComponent<MainThreadDispatcher>();
    Palquin::Testing::ScriptedHub hub;
    std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> offMainThread;

    void Check(const char* what) {
        if (std::this_thread::get_id() != mainThread) offMainThread.push_back(what);
    }

    // Waits for the I/O thread to queue something, then runs frames until `done`.
    bool RunQueuedUntil(const std::function<bool()>& done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            if (dispatcher->pendingCount() == 0) std::this_thread::yield();
            else RunFrame();
        }
        return true;
    }

    std::unique_ptr<HubConnection> Make() {
        return HubConnectionBuilder()
            .WithUrl("http://hub.test/signalr/game",
                     [this](HttpConnectionOptions& options) {
                         options.accessTokenProvider = [this] {
                             Check("token");
                             return std::string("token-1");
                         };
                     })
            .WithDispatcher(dispatcher->HubDispatcher())
            .WithTransport(hub.Transport())
            .Build();
    }
};

}  // namespace

TEST_F(HubDispatchTest, EveryCallbackOfTheConnectionRunsInAFrame) {
    auto connection = Make();
    std::vector<std::int64_t> updated;
    connection->On<std::int64_t>("GameUpdated", [&](std::int64_t gameId) {
        Check("handler");
        updated.push_back(gameId);
    });
    bool started = false;
    auto operation = connection->StartAsync([&](const HubStartOperation&) {
        Check("start result");
        started = true;
    });
    ASSERT_TRUE(RunQueuedUntil([&] { return started; }));
    EXPECT_TRUE(operation->succeeded());

    ASSERT_TRUE(hub.Send(WriteInvocation("GameUpdated", {std::int64_t{42}})));
    ASSERT_TRUE(RunQueuedUntil([&] { return !updated.empty(); }));
    EXPECT_EQ(updated, std::vector<std::int64_t>{42});
    EXPECT_TRUE(offMainThread.empty()) << offMainThread.front();

    // Calls still queued when the connection goes are skipped.
    ASSERT_TRUE(hub.Send(WriteInvocation("GameUpdated", {std::int64_t{43}})));
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (dispatcher->pendingCount() == 0 && std::chrono::steady_clock::now() < limit) std::this_thread::yield();
    connection.reset();
    RunFrames(2);
    EXPECT_EQ(updated, std::vector<std::int64_t>{42});
}
