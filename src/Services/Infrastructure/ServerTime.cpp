#include "Services/Infrastructure/ServerTime.h"

#include <chrono>
#include <utility>

namespace Palquin::Services::Infrastructure {

std::atomic<std::int64_t> ServerTime::differenceTicks_{0};

namespace {

ServerTime::DeviceClock& Clock() {
    static ServerTime::DeviceClock clock;
    return clock;
}

}  // namespace

ServerTime::DeviceClock ServerTime::SetDeviceClock(DeviceClock clock) { return std::exchange(Clock(), std::move(clock)); }

ServerTime::DateTime ServerTime::DeviceNow() {
    if (const DeviceClock& clock = Clock()) return clock();
    return DateTime::FromSystemTime(std::chrono::system_clock::now()).ToLocalTime();
}

ServerTime::DateTime ServerTime::now() {
    DateTime device = DeviceNow();
    // A wild server time must not make every later reading throw: stay in range.
    std::int64_t ticks = device.ticks() + differenceTicks();
    if (ticks < 0) ticks = 0;
    if (ticks > DateTime::MaxTicks) ticks = DateTime::MaxTicks;
    return DateTime(ticks, device.kind());
}

void ServerTime::now(const DateTime& value) { differenceTicks(value.ticks() - DeviceNow().ticks()); }

}  // namespace Palquin::Services::Infrastructure
