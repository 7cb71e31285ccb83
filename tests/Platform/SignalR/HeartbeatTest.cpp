#include "Platform/SignalR/Heartbeat.h"

#include <gtest/gtest.h>

namespace Palquin::Platform::SignalR {
namespace {

using namespace std::chrono_literals;
using TimePoint = std::chrono::steady_clock::time_point;

TEST(Heartbeat, DecidesPingsTimeOutsAndTheNextCheckFromTheLastSendAndReceive) {
    const TimePoint t0 = TimePoint() + 1h;
    struct Case {
        const char* name;
        std::chrono::milliseconds sinceSend, sinceReceive;
        std::chrono::milliseconds keepAlive, timeout;
        bool timedOut, ping;
        std::chrono::milliseconds nextFromNow;  // ignored when timed out
    };
    const Case cases[] = {
        {"fresh connection", 0ms, 0ms, 15s, 30s, false, false, 15s},
        {"quiet client, talking server", 10s, 1s, 15s, 30s, false, false, 5s},
        {"ping due exactly at the interval", 15s, 1s, 15s, 30s, false, true, 15s},
        {"ping long overdue", 40s, 1s, 15s, 30s, false, true, 15s},
        {"time-out is sooner than the next ping", 10s, 28s, 15s, 30s, false, false, 2s},
        {"after a ping the time-out can be sooner", 15s, 20s, 15s, 30s, false, true, 10s},
        {"server silent exactly the time-out", 1s, 30s, 15s, 30s, true, false, 0ms},
        {"server silent, client silent too: no ping", 40s, 40s, 15s, 30s, true, false, 0ms},
        {"keep-alive off", 100s, 1s, 0ms, 30s, false, false, 29s},
        {"time-out off", 1s, 100s, 15s, 0ms, false, false, 14s},
        {"time-out shorter than keep-alive", 0ms, 0ms, 15s, 5s, false, false, 5s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TimePoint now = t0 + 100s;
        auto step = DecideHeartbeat({now, now - c.sinceSend, now - c.sinceReceive}, c.keepAlive, c.timeout);
        EXPECT_EQ(step.serverTimedOut, c.timedOut);
        EXPECT_EQ(step.sendPing, c.ping);
        if (!c.timedOut) {
            EXPECT_EQ(step.nextCheck - now, c.nextFromNow);
        }
    }
}

TEST(Heartbeat, WithBothHalvesOffThereIsNothingToWaitFor) {
    const TimePoint now = TimePoint() + 1h;
    auto step = DecideHeartbeat({now, now - 1h, now - 1h}, 0ms, 0ms);
    EXPECT_FALSE(step.serverTimedOut);
    EXPECT_FALSE(step.sendPing);
    EXPECT_EQ(step.nextCheck, TimePoint::max());
}

}  // namespace
}  // namespace Palquin::Platform::SignalR
