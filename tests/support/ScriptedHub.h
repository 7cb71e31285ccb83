#pragma once

// A hub connection's server end without a network, and a clock moved by hand,
// so tests drive keep-alive, time-outs and closes on virtual time.
//
//   ScriptedHub hub;                       // answers negotiate and the handshake by itself
//   auto clock = std::make_shared<ManualHubClock>();
//   auto connection = HubConnectionBuilder().WithUrl("http://hub.test/game")
//                         .WithTransport(hub.Transport()).WithClock(clock).Build();
//   ... start it ...
//   clock->Advance(15s);
//   ASSERT_TRUE(hub.WaitForWrites(2));     // handshake, then a ping
//
// Threads: every member may be called from any thread. The sockets it makes run
// on the connection's I/O thread. Script calls act on the newest socket.

#include "Platform/SignalR/HubConnection.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Palquin::Testing {

class ManualHubClock final : public Platform::SignalR::HubClock {
public:
    TimePoint Now() const override;
    void WakeAt(TimePoint at, std::function<void()> due) override;
    // Moves time on and calls every wake that fell due, on the calling thread.
    void Advance(std::chrono::milliseconds by);
    std::size_t pendingWakes() const;

private:
    mutable std::mutex mutex_;
    TimePoint now_ = TimePoint() + std::chrono::hours(1);
    std::vector<std::pair<TimePoint, std::function<void()>>> wakes_;
};

class ScriptedHub {
public:
    // What one socket saw.
    struct Socket {
        std::string host;
        std::string target;
        std::vector<std::pair<std::string, std::string>> headers;
        std::vector<std::string> written;  // each message the client wrote, as written
        bool closeRequested = false;       // the client began the close handshake
        bool aborted = false;
    };

    ScriptedHub();
    ~ScriptedHub();
    ScriptedHub(const ScriptedHub&) = delete;
    ScriptedHub& operator=(const ScriptedHub&) = delete;

    // Give this to HubConnectionBuilder::WithTransport.
    std::shared_ptr<Platform::SignalR::Transport::Factory> Transport() const;

    // Negotiate answers this (default: a fresh connection id and token).
    void SetNegotiateReply(unsigned status, std::string body);
    // The handshake request is answered with this message (default "{}" and the
    // separator); none: the test answers it with Send.
    void SetHandshakeReply(std::optional<std::string> message);
    // The next socket fails to open with this text.
    void FailNextOpen(std::string message);
    // Whether the server completes a close handshake the client begins (default yes).
    void SetAnswersClose(bool answers);

    // To the newest socket; false when there is none.
    // One WebSocket message, as given; one past the client's size limit ends the
    // socket as the WebSocket layer would.
    bool Send(std::string message);
    bool CloseWith(int code, std::string reason);  // a close frame, and the socket ends
    bool Lose();                             // the connection is lost

    std::vector<Socket> Sockets() const;
    // Until the newest socket has seen `count` writes, or the limit passed.
    bool WaitForWrites(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(5)) const;
    bool WaitForSockets(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(5)) const;
    bool WaitForCloseRequested(std::chrono::milliseconds limit = std::chrono::seconds(5)) const;
    bool WaitForAborted(std::chrono::milliseconds limit = std::chrono::seconds(5)) const;
    // Nothing is on its way to a client: every live socket's reader waits with nothing
    // queued for it, so all it was sent has been read and handed to its dispatcher.
    bool Quiet() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace Palquin::Testing
