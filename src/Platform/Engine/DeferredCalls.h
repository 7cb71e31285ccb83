#pragma once

// Calls the platform makes back into the app, held until the input step of
// the next frame, as a phone's plugins hand their results to the main thread a
// frame later. The platform stand-ins (push messages, notifications, the share
// sheet, downloads) post their notices here, so a test sees each one arrive in
// the frame it should and never inside the call that caused it.
//
//   DeferredCalls calls(runtime);
//   calls.Post([this] { tokenReceived.Raise(args); });   // runs in the next frame
//
// A call posted while the queue runs waits for the frame after; one that
// throws is reported to the log and the others still run. Destroying the
// queue drops what is still held. Main thread only; the runtime must outlive it.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "Platform/Engine/Runtime.h"

namespace Palquin::Platform::Engine {

class DeferredCalls {
public:
    explicit DeferredCalls(Runtime& runtime)
        : runtime_(runtime), hook_(runtime.AddFrameHook(FramePhase::Input, [this] { Run(); })) {}
    DeferredCalls(const DeferredCalls&) = delete;
    DeferredCalls& operator=(const DeferredCalls&) = delete;

    void Post(std::function<void()> call) { pending_.push_back({runtime_.time().frameCount, std::move(call)}); }
    std::size_t pending() const { return pending_.size(); }

private:
    struct Entry {
        std::int64_t postedIn;
        std::function<void()> call;
    };
    void Run() {
        const std::int64_t frame = runtime_.time().frameCount;
        std::vector<Entry> due;
        std::vector<Entry> later;
        for (auto& entry : pending_) (entry.postedIn < frame ? due : later).push_back(std::move(entry));
        pending_ = std::move(later);
        for (auto& entry : due) {
            try {
                entry.call();
            } catch (...) {
                runtime_.ReportException(std::current_exception(), "platform callback");
            }
        }
    }

    Runtime& runtime_;
    std::vector<Entry> pending_;
    Subscription hook_;
};

}  // namespace Palquin::Platform::Engine
