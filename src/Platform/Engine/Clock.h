#pragma once

// Where the frame driver reads the time from: the steady clock in the app, a
// virtual clock that tests move by hand.
//
//   auto clock = std::make_shared<VirtualClock>();
//   clock->Advance(std::chrono::milliseconds(16));
//
// `Now` is read on the main thread only.

#include <chrono>

namespace Palquin::Platform::Engine {

class IClock {
public:
    virtual ~IClock() = default;
    // Monotonic; the origin is arbitrary.
    virtual std::chrono::nanoseconds Now() const = 0;
};

class SteadyClock final : public IClock {
public:
    std::chrono::nanoseconds Now() const override {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    }
};

class VirtualClock final : public IClock {
public:
    std::chrono::nanoseconds Now() const override { return now_; }
    void Advance(std::chrono::nanoseconds d) { now_ += d; }
    void AdvanceSeconds(double seconds) {
        now_ += std::chrono::nanoseconds(static_cast<long long>(seconds * 1e9 + 0.5));
    }

private:
    std::chrono::nanoseconds now_{0};
};

}  // namespace Palquin::Platform::Engine
