#include <gtest/gtest.h>

#include <cstddef>
#include <thread>
#include <vector>

#include "Platform/Engine/FramePool.h"
#include "Platform/Engine/Routine.h"

namespace Palquin::Platform::Engine {
namespace {

// Sizes across the classes and past the largest one.
constexpr std::size_t kSizes[] = {1, 63, 64, 65, 200, 1000, 2048, 2049, 10000};

TEST(FramePool, AFreedBlockServesTheNextRequestOfItsSizeClassOnly) {
    if (!FramePool::Parks()) GTEST_SKIP() << "blocks go straight to the heap in this build";
    for (std::size_t size : kSizes) {
        SCOPED_TRACE(size);
        void* first = FramePool::Allocate(size);
        static_cast<char*>(first)[size - 1] = 1;  // the whole size is usable
        FramePool::Free(first, size);
        void* again = FramePool::Allocate(size);
        if (size <= 2048) {
            EXPECT_EQ(again, first) << "parked and handed out again";
        }
        FramePool::Free(again, size);
    }
    void* small = FramePool::Allocate(100);
    FramePool::Free(small, 100);
    void* other = FramePool::Allocate(300);
    EXPECT_NE(other, small) << "a block of another class is not handed out";
    FramePool::Free(other, 300);
}

TEST(FramePool, AThreadParksAtMostItsCapAndTheRestGoesBackToTheHeap) {
    std::vector<void*> blocks;
    for (int i = 0; i < 2000; ++i) blocks.push_back(FramePool::Allocate(1024));
    for (void* b : blocks) FramePool::Free(b, 1024);
    EXPECT_LE(FramePool::ParkedBytes(), 256u * 1024u);
    if (FramePool::Parks()) {
        EXPECT_GT(FramePool::ParkedBytes(), 0u);
    }
    // Parked blocks are handed out again, whatever their number.
    blocks.clear();
    for (int i = 0; i < 2000; ++i) blocks.push_back(FramePool::Allocate(1024));
    for (void* b : blocks) FramePool::Free(b, 1024);
}

Task<int> Answer(int x) { co_return x; }

// Frames made on one thread and freed on another join the freeing thread's lists,
// which its end gives back.
TEST(FramePool, FramesMayBeFreedOnAnotherThreadThanTheOneThatMadeThem) {
    std::vector<Task<int>> madeElsewhere;
    std::thread maker([&] {
        for (int i = 0; i < 100; ++i) madeElsewhere.push_back(Answer(i));
    });
    maker.join();
    madeElsewhere.clear();  // freed here

    std::vector<Task<int>> madeHere;
    for (int i = 0; i < 100; ++i) madeHere.push_back(Answer(i));
    std::thread freer([tasks = std::move(madeHere)]() mutable {
        tasks.clear();  // freed there, parked there, given back when it ends
        for (int i = 0; i < 10; ++i) Task<int> t = Answer(i);
    });
    freer.join();
    SUCCEED();
}

}  // namespace
}  // namespace Palquin::Platform::Engine
