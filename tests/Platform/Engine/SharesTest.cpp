#include "Platform/Engine/Shares.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <stdexcept>
#include <thread>
#include <vector>

namespace Palquin::Platform::Engine {
namespace {

// Every share runs once, the first on the calling thread, and all of them have ended
// (what they wrote visible) when the call returns.
TEST(Shares, EachShareRunsOnceAndAllHaveEndedOnReturn) {
    for (std::size_t shares : {std::size_t{0}, std::size_t{1}, std::size_t{5}}) {
        SCOPED_TRACE(shares);
        std::vector<int> runs(shares, 0);
        std::vector<std::thread::id> where(shares);
        RunShares(shares, [&](std::size_t k) {
            ++runs[k];
            where[k] = std::this_thread::get_id();
        });
        for (std::size_t k = 0; k < shares; ++k) EXPECT_EQ(runs[k], 1) << k;
        if (shares > 0) EXPECT_EQ(where[0], std::this_thread::get_id());
    }
    EXPECT_GE(WorkerShares(), 1u);
}

// A share that throws does not stop the others; the first share's exception comes back
// once all have ended.
TEST(Shares, AThrowingShareIsRethrownAfterTheOthersEnded) {
    std::atomic<int> ended{0};
    try {
        RunShares(4, [&](std::size_t k) {
            if (k == 1 || k == 3) throw std::runtime_error("share " + std::to_string(k));
            ++ended;
        });
        FAIL() << "nothing was rethrown";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "share 1");
    }
    EXPECT_EQ(ended.load(), 2);
}

// The kept workers serve one call at a time: a call made from inside a share, and one
// made from another thread meanwhile, still have all their shares run side by side.
// Every share of both calls waits for all the others, so a call that queued behind the
// other (or ran its shares one after another) would never end.
TEST(Shares, ACallFromInsideAShareAndOneFromAnotherThreadRunSideBySide) {
    std::atomic<int> inner{0};
    RunShares(3, [&](std::size_t) { RunShares(3, [&](std::size_t) { ++inner; }); });
    EXPECT_EQ(inner.load(), 9);

    constexpr std::size_t kShares = 4;
    std::latch all(2 * kShares);
    std::atomic<int> ran{0};
    auto call = [&] {
        RunShares(kShares, [&](std::size_t) {
            all.arrive_and_wait();
            ++ran;
        });
    };
    std::thread other(call);
    call();
    other.join();
    EXPECT_EQ(ran.load(), static_cast<int>(2 * kShares));

    // And the workers serve the calls after them.
    std::vector<int> runs(6, 0);
    RunShares(runs.size(), [&](std::size_t k) { ++runs[k]; });
    EXPECT_EQ(runs, std::vector<int>(6, 1));
}

}  // namespace
}  // namespace Palquin::Platform::Engine
