#pragma once

// The app's device clock on the test's virtual time, for a fixture that starts the app
// against the local world. While it lives, ServerTime's device reading is `start` plus
// the virtual clock's time, which is how the in-process world keeps its server time
// (its start time plus the same virtual time), so the difference the app learns from
// the server stays true for the whole test however long its frames take to run. The
// learnt difference starts at 0, as in an app just started. Both go back to what they
// were when it goes, so no test hands them to the next one in the same process.
// Main thread of the test; made after the runtime whose clock it reads, gone before it.
//
//   TestDeviceClock device{engine.clock()};
//   options.startTime = device.start();   // the world on the same timeline

#include "Core/Utils/DateTime.h"
#include "Platform/Engine/Clock.h"
#include "Services/Infrastructure/ServerTime.h"

#include <chrono>
#include <cstdint>
#include <utility>

namespace Palquin::Testing {

class TestDeviceClock {
public:
    using DateTime = Core::Utils::DateTime;
    using ServerTime = Services::Infrastructure::ServerTime;

    explicit TestDeviceClock(const Platform::Engine::VirtualClock& clock,
                             DateTime start = DateTime::FromSystemTime(std::chrono::system_clock::now()))
        : clock_(clock), start_(start), difference_(ServerTime::differenceTicks()) {
        previous_ = ServerTime::SetDeviceClock([this] {
            const auto elapsed = std::chrono::duration_cast<DateTime::Ticks>(clock_.Now());
            return start_.AddTicks(elapsed.count()).ToLocalTime();  // a device reads local time
        });
        ServerTime::differenceTicks(0);
    }
    ~TestDeviceClock() {
        ServerTime::SetDeviceClock(std::move(previous_));
        ServerTime::differenceTicks(difference_);
    }
    TestDeviceClock(const TestDeviceClock&) = delete;
    TestDeviceClock& operator=(const TestDeviceClock&) = delete;

    // Where the device's clock stands at virtual time 0.
    DateTime start() const { return start_; }
    // Follows a world that starts elsewhere on the calendar.
    void SetStart(DateTime start) { start_ = start; }

private:
    const Platform::Engine::VirtualClock& clock_;
    DateTime start_;
    std::int64_t difference_;
    ServerTime::DeviceClock previous_;
};

}  // namespace Palquin::Testing
