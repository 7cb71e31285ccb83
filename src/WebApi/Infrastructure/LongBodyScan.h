#pragma once

// The structure of a long reply (LongArrayReply.h) scanned on a thread of its own
// while the body arrives, so that the reading in the background, once the transfer has
// ended, starts with the scan done: the scan takes about as long as the body takes to
// come in, and a frame's poll reads the body of megabytes in one go.
//
//   auto scan = LongBodyScan::Follow(*request, "games", kBackgroundDecodeBytes);
//   co_await request->Send();
//   ... on the reading's thread, when scan->started():
//   ClassifyLongModel<M>(request->Outcome(), nullptr, &scan->Wait());
//
// Follow and the destructor: main thread. A body that never comes in whole (the
// transfer failed, or the task went away) leaves the scan without an answer, and the
// reading scans the text itself. The scan's thread is not a BackgroundJob: it ends
// with the transfer (what fences wait for), and a frame that waits for the jobs while
// a body is still arriving would otherwise wait for ever.

#include "WebApi/Infrastructure/LongArrayReply.h"
#include "WebApi/Infrastructure/Request.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <string_view>
#include <thread>

namespace Palquin::WebApi::Infrastructure {

class LongBodyScan {
public:
    // Follows `request`'s body (before it is sent) when it is announced at `minimum`
    // bytes or more: the scan for the array `name` starts as its first bytes come in.
    // The request must outlive the scan.
    static std::shared_ptr<LongBodyScan> Follow(Request& request, std::string_view name, std::size_t minimum);
    // Stops a scan still waiting for the body and waits for it to end.
    ~LongBodyScan();
    LongBodyScan(const LongBodyScan&) = delete;
    LongBodyScan& operator=(const LongBodyScan&) = delete;

    // Main thread: whether a scan began (the body came in followed).
    bool started() const { return thread_.joinable(); }
    // Any one thread, once started: waits for the scan's end; its answer has a null
    // text when it had none.
    const ScannedLongArray& Wait() const;

    struct Token {};
    LongBodyScan(Token, Request& request, std::string_view name) : request_(request), name_(name) {}

private:
    void Start();
    void Run();

    Request& request_;
    std::string_view name_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    ScannedLongArray scanned_;  // written by the scan before `done_`
    std::thread thread_;
};

}  // namespace Palquin::WebApi::Infrastructure
