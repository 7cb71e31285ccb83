#include "Platform/SignalR/Heartbeat.h"

#include <algorithm>

namespace Palquin::Platform::SignalR {

HeartbeatStep DecideHeartbeat(const HeartbeatTimes& times, std::chrono::milliseconds keepAliveInterval,
                              std::chrono::milliseconds serverTimeout) {
    using TimePoint = std::chrono::steady_clock::time_point;
    const bool pinging = keepAliveInterval.count() > 0;
    const bool watching = serverTimeout.count() > 0;
    HeartbeatStep step;

    // 1.
    if (watching && times.now - times.lastReceive >= serverTimeout) {
        step.serverTimedOut = true;
        step.nextCheck = times.now;
        return step;
    }
    // 2.
    auto lastSend = times.lastSend;
    if (pinging && times.now - lastSend >= keepAliveInterval) {
        step.sendPing = true;
        lastSend = times.now;
    }
    // 3.
    step.nextCheck = TimePoint::max();
    if (pinging) step.nextCheck = std::min(step.nextCheck, lastSend + keepAliveInterval);
    if (watching) step.nextCheck = std::min(step.nextCheck, times.lastReceive + serverTimeout);
    return step;
}

}  // namespace Palquin::Platform::SignalR
