#pragma once

// The server-synchronised clock: every time the app stores or compares with the
// server's times comes from ServerTime::now(); the device clock alone only
// measures durations.
//
//   ServerTime::now(reply.serverTime);   // only the start-up data reply sets it
//   DateTime t = ServerTime::now();      // device local time + the learnt difference
//
// Both are taken as plain date-and-time readings, without converting zones, so
// `now` reads in the zone in which the server wrote its time. The difference is
// kept in memory only (0 at start). Any thread: the difference is atomic.

#include "Core/Utils/DateTime.h"

#include <atomic>
#include <cstdint>
#include <functional>

namespace Palquin::Services::Infrastructure {

class ServerTime {
public:
    using DateTime = Core::Utils::DateTime;

    static DateTime now();
    static void now(const DateTime& value);

    // The server's clock minus the device's, in 100-nanosecond ticks.
    static std::int64_t differenceTicks() { return differenceTicks_.load(std::memory_order_relaxed); }
    static void differenceTicks(std::int64_t value) { differenceTicks_.store(value, std::memory_order_relaxed); }

    // The device's local clock; tests replace it. An empty function restores the
    // system clock. Returns the previous one. Not thread-safe: set it before use.
    using DeviceClock = std::function<DateTime()>;
    static DeviceClock SetDeviceClock(DeviceClock clock);
    static DateTime DeviceNow();

private:
    static std::atomic<std::int64_t> differenceTicks_;
};

}  // namespace Palquin::Services::Infrastructure
