#pragma once

// A cancellation flag shared between whoever may cancel (the source) and the
// work that checks it (the tokens). A default token is never cancelled.
//
//   CancellationSource source;
//   hub.Connect(source.token());
//   source.Cancel();   // the connect attempt ends as cancelled
//
// Cancel and IsCancellationRequested may be called from any thread.

#include <atomic>
#include <memory>

namespace Palquin::Presentation::WebSocket {

class CancellationToken {
public:
    CancellationToken() = default;
    bool IsCancellationRequested() const { return flag_ && flag_->load(std::memory_order_acquire); }
    bool CanBeCanceled() const { return flag_ != nullptr; }

private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<std::atomic<bool>> flag) : flag_(std::move(flag)) {}
    std::shared_ptr<std::atomic<bool>> flag_;
};

class CancellationSource {
public:
    CancellationSource() : flag_(std::make_shared<std::atomic<bool>>(false)) {}
    CancellationToken token() const { return CancellationToken(flag_); }
    void Cancel() { flag_->store(true, std::memory_order_release); }
    bool IsCancellationRequested() const { return flag_->load(std::memory_order_acquire); }

private:
    std::shared_ptr<std::atomic<bool>> flag_;
};

}  // namespace Palquin::Presentation::WebSocket
