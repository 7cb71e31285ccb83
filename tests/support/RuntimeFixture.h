#pragma once

// A runtime on virtual time for tests.
//
//   class MyTest : public RuntimeFixture {};
//   TEST_F(MyTest, X) { RunFor(0.5); ASSERT_TRUE(RunUntil([&] { return done; })); }
//
// Each RunFrame moves the virtual clock by `frameDelta` seconds and runs one frame.
// RunUntil fails the test (and returns false) when the predicate is still false
// after `frameLimit` frames, so a broken test never hangs. Log lines raised during
// the test are kept in `logs` (and not echoed). An exception that left a hook or a
// task fails the test unless `allowExceptionLogs` is set, since the runtime itself
// only logs it and goes on.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Engine/Clock.h"
#include "Platform/Engine/Runtime.h"

namespace Palquin::Testing {

struct LogLine {
    std::string message;
    std::string stackTrace;
    Platform::Engine::LogType type;
};

class VirtualRuntime {
public:
    explicit VirtualRuntime(double frameDelta = 1.0 / 60.0);
    ~VirtualRuntime();

    Platform::Engine::Runtime& runtime() { return *runtime_; }
    Platform::Engine::VirtualClock& clock() { return *clock_; }

    void RunFrame();
    void RunFrames(int n);
    // Runs frames until at least `seconds` of virtual time have passed.
    void RunFor(double seconds);
    bool RunUntil(const std::function<bool()>& predicate, int frameLimit = 600);

    // Lines of the given kind (all kinds when omitted).
    std::vector<std::string> Logs(std::optional<Platform::Engine::LogType> type = std::nullopt) const;

    // Fails the test for each exception line when not allowed; once.
    void CheckExceptionLogs();

    double frameDelta;
    // Runs before every frame, the virtual clock not yet moved: a fixture against a
    // server waits here for what is on its way (support/Fence.h).
    std::function<void()> beforeFrame;
    std::vector<LogLine> logs;
    bool allowExceptionLogs = false;

private:
    void Step();  // one frame, without beforeFrame

    std::shared_ptr<Platform::Engine::VirtualClock> clock_;
    std::unique_ptr<Platform::Engine::Runtime> runtime_;
    Platform::Engine::Subscription logSubscription_;
    bool checked_ = false;
};

class RuntimeFixture : public ::testing::Test {
protected:
    VirtualRuntime engine;

    void TearDown() override { engine.CheckExceptionLogs(); }
    void AllowExceptionLogs() { engine.allowExceptionLogs = true; }

    Platform::Engine::Runtime& runtime() { return engine.runtime(); }
    void SetFrameDelta(double seconds) { engine.frameDelta = seconds; }
    void RunFrame() { engine.RunFrame(); }
    void RunFrames(int n) { engine.RunFrames(n); }
    void RunFor(double seconds) { engine.RunFor(seconds); }
    bool RunUntil(const std::function<bool()>& predicate, int frameLimit = 600) {
        return engine.RunUntil(predicate, frameLimit);
    }
    std::vector<std::string> Logs(std::optional<Platform::Engine::LogType> type = std::nullopt) const {
        return engine.Logs(type);
    }
};

}  // namespace Palquin::Testing
