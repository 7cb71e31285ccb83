// A connection's close notice reaches the main thread a little after its state
// turned disconnected, and a connect may be asked for in between. The mini-game
// hub's owner (with the match's end action on its final close, as the match
// page has it) must then not end the newer connection with the old notice.

#include "Presentation/HomePage/Home/RealTimeCompetitionUI/ConnectionRealtimeMiniGameHub.h"
#include "Presentation/WebSocket/HubCloseHandler.h"
#include "Presentation/WebSocket/RealtimeMiniGameHub.h"

#include "HubFixture.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/SignalR/HubProtocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

using namespace Palquin::Presentation::WebSocket;
using Palquin::Platform::SignalR::HubConnectionState;
using Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI::ConnectionRealtimeMiniGameHub;

namespace {

class LateCloseNoticeTest : public Palquin::Testing::HubFixture {
protected:
    LateCloseNoticeTest() {
        Hub::SetRandomSource(std::make_shared<Palquin::Testing::FixedRandom>(0));  // first retry after 500 ms
        Plug(hub);
        owner->InjectServices(closeHandler, hub);
    }
    ~LateCloseNoticeTest() override { runtime().DestroyImmediate(owner->gameObject()); }

    RealtimeMiniGameHub hub{settings, *dispatcher, tokens};
    HubCloseHandler closeHandler;
    ConnectionRealtimeMiniGameHub* owner =
        Palquin::Platform::Engine::GameObject::Create("MiniGameHub")->AddComponent<ConnectionRealtimeMiniGameHub>();
    int connects = 0;
    int finalCloses = 0;
    // The match page's end action: the match is over, the hub let go.
    Palquin::Platform::Engine::Subscription matchEnd = owner->onFinalClose.Subscribe([this] {
        ++finalCloses;
        owner->Disconnect();
    });

    std::size_t CloseNotices() const {
        auto lines = Logs();
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), "Hub_OnClose"));
    }
    HubConnectionState State() const { return hub.connection()->state(); }
    void Connect() {
        owner->Conncet([this] { ++connects; });
    }
    // Waits, running no frame, until the connection has turned disconnected: its
    // close notice has not reached the main thread yet.
    bool WaitForDisconnectedUnseen() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (State() != HubConnectionState::Disconnected) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
};

}  // namespace

// The server ends the connection (without an error: the match's last word, or
// with one: a reconnect follows), and the owner connects again before the
// notice came, after it, or not at all.
TEST_F(LateCloseNoticeTest, AConnectAskedForBeforeTheCloseNoticeArrivesIsNotEndedByIt) {
    enum class Again { BeforeTheNotice, AfterTheNotice, Never };
    struct Case {
        const char* name;
        bool withError;
        Again again;
        bool refuseTheNextStart;
        int finalCloses;
        bool connected;
    };
    const Case cases[] = {
        {"clean close, connect before the notice", false, Again::BeforeTheNotice, false, 0, true},
        {"clean close, connect before the notice, first start refused", false, Again::BeforeTheNotice, true, 0, true},
        {"clean close, connect after the notice", false, Again::AfterTheNotice, false, 1, true},
        {"clean close, no connect", false, Again::Never, false, 1, false},
        {"lost, connect before the notice", true, Again::BeforeTheNotice, false, 0, true},
        {"lost, no connect (the close handler reconnects)", true, Again::Never, false, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        connects = 0;
        finalCloses = 0;
        Connect();
        ASSERT_TRUE(Pump([&] { return connects == 1; }));
        Settle();
        const auto sockets = server.Sockets().size();
        const auto notices = CloseNotices();

        if (c.withError) { ASSERT_TRUE(server.Lose()); }
        else ASSERT_TRUE(server.Send(Palquin::Platform::SignalR::WriteClose()));
        ASSERT_TRUE(WaitForDisconnectedUnseen());
        if (c.refuseTheNextStart) server.FailNextOpen("refused");
        if (c.again == Again::BeforeTheNotice) Connect();
        ASSERT_TRUE(Pump([&] { return CloseNotices() == notices + 1; })) << "no close notice";
        if (c.again == Again::AfterTheNotice) Connect();
        if (c.refuseTheNextStart) {
            ASSERT_TRUE(Pump([&] { return hub.failedStarts() == 1 || finalCloses > 0; }));
            RunFor(0.6);
        }
        Pump([&] { return connects == 2; }, std::chrono::milliseconds(c.connected ? 5000 : 200));
        Settle();

        EXPECT_EQ(finalCloses, c.finalCloses);
        EXPECT_EQ(State() == HubConnectionState::Connected, c.connected) << ToString(State());
        EXPECT_EQ(connects, c.connected ? 2 : 1);
        EXPECT_EQ(closeHandler.IsRegistered(hub), c.connected);
        EXPECT_FALSE(closeHandler.IsReconnecting(hub));
        if (c.connected) {
            EXPECT_EQ(server.Sockets().size(), sockets + (c.refuseTheNextStart ? 2 : 1)) << "one connection, once";
        }

        owner->Disconnect();
        ASSERT_TRUE(Pump([&] { return State() == HubConnectionState::Disconnected; }));
        Settle();
    }
}
