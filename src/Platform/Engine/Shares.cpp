#include "Platform/Engine/Shares.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace Palquin::Platform::Engine {

std::size_t WorkerShares() {
    const std::size_t hardware = std::thread::hardware_concurrency();
    return std::clamp<std::size_t>(hardware > 1 ? hardware - 1 : 1, 1, 16);
}

namespace {

// One call's shares: taken one at a time by whoever is free (the caller and the
// workers), each share's exception kept in its slot.
struct Round {
    const std::function<void(std::size_t)>* work = nullptr;
    std::size_t shares = 0;
    std::atomic<std::size_t> next{0};
    std::vector<std::exception_ptr> errors;

    // Takes and runs shares until none is left.
    void Drain() {
        for (std::size_t k = next.fetch_add(1); k < shares; k = next.fetch_add(1)) Run(k);
    }
    void Run(std::size_t k) {
        try {
            (*work)(k);
        } catch (...) {
            errors[k] = std::current_exception();
        }
    }
};

// The threads kept for the whole run that shares run on. Kept rather than made for
// each call: a thread made anew maps a stack of its own, and the allocator's arena it
// lands on must grow its pages again, both under the process's one lock of its memory
// map, which eight threads starting at once wait on in turn. One call at a time uses
// them; a call that finds them busy (another thread's, or one made from inside a
// share) makes threads of its own as before.
class Workers {
public:
    static Workers& Get() {
        static Workers workers;
        return workers;
    }
    ~Workers() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (auto& thread : threads_) thread.join();
    }

    // Runs every share of the round, the first on the calling thread; false (nothing
    // run) when another call holds the workers.
    bool TryRun(Round& round) {
        if (inUse_.exchange(true, std::memory_order_acquire)) return false;
        Grow(std::min(round.shares - 1, kMost));
        {
            std::lock_guard lock(mutex_);
            round.next.store(1);
            round_ = &round;
            ++generation_;
            tickets_ = std::min(threads_.size(), round.shares - 1);
        }
        wake_.notify_all();
        round.Run(0);
        round.Drain();
        // The round lives on the caller's stack: the workers that joined it have left it
        // before this returns, and one that had not woken yet no longer joins.
        {
            std::unique_lock lock(mutex_);
            tickets_ = 0;
            idle_.wait(lock, [this] { return active_ == 0; });
            round_ = nullptr;
        }
        inUse_.store(false, std::memory_order_release);
        return true;
    }

private:
    static constexpr std::size_t kMost = 16;

    Workers() = default;

    // Only while holding the workers, so the threads never change under a round.
    void Grow(std::size_t wanted) {
        while (threads_.size() < wanted) {
            try {
                std::lock_guard lock(mutex_);
                threads_.emplace_back([this, seen = generation_] { Serve(seen); });
            } catch (const std::system_error&) {
                return;  // the ones there are (or the caller alone) take every share
            }
        }
    }

    // A worker joins each round once, while the round still wants workers.
    void Serve(std::uint64_t seen) {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || (tickets_ > 0 && generation_ != seen); });
            if (stop_) return;
            seen = generation_;
            --tickets_;
            ++active_;
            Round* round = round_;
            lock.unlock();
            round->Drain();
            lock.lock();
            if (--active_ == 0) idle_.notify_one();
        }
    }

    std::atomic<bool> inUse_{false};  // a flag, not a mutex: a share may call in again on the same thread
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::vector<std::thread> threads_;
    Round* round_ = nullptr;
    std::uint64_t generation_ = 0;
    std::size_t tickets_ = 0;  // workers the round still wants
    std::size_t active_ = 0;   // workers inside the round
    bool stop_ = false;
};

// Each share but the first on a thread made for it.
void RunOnNewThreads(Round& round) {
    std::vector<std::thread> threads;
    std::vector<std::size_t> left;  // shares no thread could be made for
    threads.reserve(round.shares - 1);
    for (std::size_t k = 1; k < round.shares; ++k) {
        try {
            threads.emplace_back([&round, k] { round.Run(k); });
        } catch (const std::system_error&) {
            left.push_back(k);
        }
    }
    round.Run(0);
    for (std::size_t k : left) round.Run(k);
    for (auto& thread : threads) thread.join();
}

}  // namespace

void RunShares(std::size_t shares, const std::function<void(std::size_t share)>& work) {
    if (shares == 0) return;
    Round round;
    round.work = &work;
    round.shares = shares;
    round.errors.resize(shares);
    if (shares == 1) round.Run(0);
    else if (!Workers::Get().TryRun(round)) RunOnNewThreads(round);
    for (const auto& error : round.errors)
        if (error) std::rethrow_exception(error);
}

}  // namespace Palquin::Platform::Engine
