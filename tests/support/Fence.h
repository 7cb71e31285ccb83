#pragma once

// Fences: what a test against a server waits for instead of time.
//
// A screen test runs the app on virtual time while its server (the loopback server,
// the local world) answers on threads of its own. A frame that ran while a reply or a
// push was still on its way would let virtual time pass by however long the machine
// took to carry it, and a test would see a different timeline on a loaded machine. So
// frames run only behind a fence: before each frame the fence blocks (running nothing)
// until every HTTP transfer of the app has its reply (and a large one has been read
// into its model, see Platform/Engine/BackgroundJob.h) and every hub message either side
// sent has been read by the other, counted at both ends of the same socket
// (HubConnection::traffic against LoopbackHub::NewestTraffic); the next frame then
// handles all of it. A hub that is connecting or closing counts as on its way (its
// negotiate, upgrade, handshake or close is on the wire), except while its start waits
// for the app's main thread to answer the token provider: the next frame does that. A
// hub whose state just changed (connected, start failed, closed) counts as on its way
// until its notice to the app is queued (HubTraffic::noticePending): the state turns
// on the connection's thread a moment before, and a frame run in that moment would
// let the app's reconnect, and virtual time with it, fall behind by however long the
// machine took.
//
//   TrafficFence fence;
//   fence.Watch(root.httpClient());
//   fence.Watch(world.gameHub(), [&] { return gameHub.connection(); });
//   engine.beforeFrame = [&] { fence.Await(); };   // every frame of the test, fenced
//   ASSERT_TRUE(RunUntil([&] { return page->isOpen(); }));  // a wait for an event
//   RunFor(2.0);                 // "must not happen": 2 s of fenced frames,
//   fence.Await();               // and what the last one sent has arrived too,
//   EXPECT_EQ(restarts, 0);      // so nothing more can be on its way
//
// The local world moves on the same frames (LocalWorld::RunDue in the fixture's frame
// hook), so its bots, time-outs and pushes due within such a span have run, and been
// delivered, by its end. The screen fixtures (HomeSceneFixture, MatchScreenFixture,
// StartupWorld) fence every frame this way; HomeSceneFixture names the two waits
// RunUntilDelivered and RunForDelivered.
//
// The fence's real-time limit only ends a broken test (a transfer that never ends, a
// message that was lost); no test passes or fails by how long anything took.
// Main thread of the test.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace Palquin::Platform::Http {
class HttpClient;
}
namespace Palquin::Platform::SignalR {
class HubConnection;
}

namespace Palquin::Testing {

class LoopbackHub;

class TrafficFence {
public:
    // The app's side of a hub: its current connection, or none.
    using HubClient = std::function<Platform::SignalR::HubConnection*()>;

    void Watch(Platform::Http::HttpClient& http);
    void Watch(LoopbackHub& hub, HubClient client);
    // Watches nothing from now on (before what it watched goes).
    void Clear();

    // Blocks until nothing watched is on its way. False, with a test failure naming what
    // is still travelling, when that takes longer than `limit` of real time.
    bool Await(std::chrono::milliseconds limit = std::chrono::seconds(30));
    // What is on its way now; empty when nothing is.
    std::string InFlight() const;

private:
    struct Hub {
        LoopbackHub* server;
        HubClient client;
    };
    std::vector<Platform::Http::HttpClient*> http_;
    std::vector<Hub> hubs_;
};

}  // namespace Palquin::Testing
