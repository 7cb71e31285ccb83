#pragma once

// The keep-alive rule of a hub connection as a pure function of times: when to
// ping the server, when the server counts as gone, and when to look again. The
// connection calls it whenever its heartbeat deadline passes, so the rule is
// tested from a table of times without a socket or a clock.
//
//   auto step = DecideHeartbeat({now, lastSend, lastReceive}, 15s, 30s);
//   if (step.serverTimedOut) ... else if (step.sendPing) ...; wake again at step.nextCheck
//
// Thread-free: values only.

#include <chrono>

namespace Palquin::Platform::SignalR {

struct HeartbeatTimes {
    std::chrono::steady_clock::time_point now;
    std::chrono::steady_clock::time_point lastSend;     // the last message this side wrote
    std::chrono::steady_clock::time_point lastReceive;  // the last message the server sent
};

struct HeartbeatStep {
    // The server said nothing for the whole time-out: end the connection, send nothing.
    bool serverTimedOut = false;
    // Nothing was sent for the keep-alive interval: send a ping now.
    bool sendPing = false;
    // The earliest time either answer can change (after the ping, when one is sent).
    std::chrono::steady_clock::time_point nextCheck;
};

// 1. Silence from the server for `serverTimeout` or longer times the connection out.
// 2. Otherwise a ping is due once `keepAliveInterval` passed since the last send.
// 3. The next check is the sooner of the next ping and the time-out, counted from
//    the last send (now, when a ping goes) and the last receive.
// An interval or a time-out of zero or less switches that half of the rule off.
HeartbeatStep DecideHeartbeat(const HeartbeatTimes& times, std::chrono::milliseconds keepAliveInterval,
                              std::chrono::milliseconds serverTimeout);

}  // namespace Palquin::Platform::SignalR
