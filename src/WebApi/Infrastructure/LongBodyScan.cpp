#include "WebApi/Infrastructure/LongBodyScan.h"

#include <system_error>
#include <thread>
#include <utility>

namespace Palquin::WebApi::Infrastructure {

std::shared_ptr<LongBodyScan> LongBodyScan::Follow(Request& request, std::string_view name, std::size_t minimum) {
    auto scan = std::make_shared<LongBodyScan>(Token{}, request, name);
    // The scan ends before its state goes (see the destructor), which clears the hook.
    request.webRequest().FollowBody(minimum, [self = scan.get()] { self->Start(); });
    return scan;
}

LongBodyScan::~LongBodyScan() {
    request_.webRequest().FollowBody(0, {});
    if (!thread_.joinable()) return;
    stop_.store(true, std::memory_order_release);
    request_.webRequest().WakeBodyReader();
    thread_.join();
}

void LongBodyScan::Start() {
    if (thread_.joinable()) return;
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        // No thread to be had: the reading scans once the body is in, as ever.
    }
}

void LongBodyScan::Run() {
    try {
        Platform::Http::WebRequest& web = request_.webRequest();
        const MoreText more = [&](std::size_t had) {
            const Platform::Http::WebRequest::BodySoFar so = web.WaitForBody(had, stop_);
            return TextSoFar{so.bytes, so.ended};
        };
        scanned_ = FindLongArray(more, name_);
    } catch (...) {
        scanned_ = {};  // no answer: the reading scans for itself
    }
    done_.store(true, std::memory_order_release);
    done_.notify_all();
}

const ScannedLongArray& LongBodyScan::Wait() const {
    done_.wait(false, std::memory_order_acquire);
    return scanned_;
}

}  // namespace Palquin::WebApi::Infrastructure
