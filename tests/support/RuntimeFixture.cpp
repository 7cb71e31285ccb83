/*
 * Drives an engine runtime frame by frame on a clock that moves only when a frame is run. Both
 * ways of running frames end in Step, which moves the clock first, so the frame already sees the
 * new time. Log lines arrive through a subscription and are checked for exceptions once, at the
 * end.
 */
#include "support/RuntimeFixture.h"

#include <cmath>

namespace Palquin::Testing {

using namespace Palquin::Platform::Engine;

VirtualRuntime::VirtualRuntime(double delta)
    : frameDelta(delta),
      clock_(std::make_shared<VirtualClock>()),
      runtime_(std::make_unique<Runtime>(clock_)) {
    logSubscription_ = runtime_->application().logMessageReceived.Subscribe(
        [this](const std::string& message, const std::string& stackTrace, LogType type) {
            logs.push_back({message, stackTrace, type});
        });
}

VirtualRuntime::~VirtualRuntime() {
    CheckExceptionLogs();
    logSubscription_.Reset();
    runtime_.reset();
}

void VirtualRuntime::CheckExceptionLogs() {
    if (checked_) return;
    // The first call settles it: after a fixture's TearDown the destructor's call does nothing.
    checked_ = true;
    if (allowExceptionLogs) return;
    for (const auto& l : logs) {
        if (l.type == LogType::Exception) ADD_FAILURE() << "unexpected exception: " << l.message << " " << l.stackTrace;
    }
}

void VirtualRuntime::RunFrame() {
    if (beforeFrame) beforeFrame();
    Step();
}

void VirtualRuntime::Step() {
    clock_->AdvanceSeconds(frameDelta);
    runtime_->RunFrame();
}

void VirtualRuntime::RunFrames(int n) {
    for (int i = 0; i < n; ++i) RunFrame();
}

// Needs a positive frameDelta to end. The microsecond of slack absorbs rounding: thirty frames of
// 1/60 s may sum to a few nanoseconds under 0.5 s, and a 31st must not run.
void VirtualRuntime::RunFor(double seconds) {
    const auto start = clock_->Now();
    const auto target = start + std::chrono::nanoseconds(static_cast<long long>(std::llround(seconds * 1e9)));
    while (clock_->Now() + std::chrono::microseconds(1) < target) RunFrame();
}

bool VirtualRuntime::RunUntil(const std::function<bool()>& predicate, int frameLimit) {
    // Behind a fence the predicate is read after it, so it sees what arrived before the
    // frame that handles it.
    for (int i = 0; i < frameLimit; ++i) {
        if (beforeFrame) beforeFrame();
        if (predicate()) return true;
        // Step, not RunFrame, or beforeFrame would run twice for one frame.
        Step();
    }
    // The last frame may have met the condition, so a limit of 600 reads the predicate up to 601
    // times.
    if (beforeFrame) beforeFrame();
    if (predicate()) return true;
    ADD_FAILURE() << "condition still false after " << frameLimit << " frames";
    return false;
}

std::vector<std::string> VirtualRuntime::Logs(std::optional<LogType> type) const {
    std::vector<std::string> out;
    for (const auto& l : logs) {
        if (!type || l.type == *type) out.push_back(l.message);
    }
    return out;
}

}  // namespace Palquin::Testing
