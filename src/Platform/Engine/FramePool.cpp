#include "Platform/Engine/FramePool.h"

#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define PALQUIN_FRAME_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PALQUIN_FRAME_POOL_OFF 1
#endif
#endif

namespace Palquin::Platform::Engine::FramePool {

namespace {

// Gives a block back to the heap, with its size where the compiler offers sized
// deallocation (clang leaves it off unless asked).
void HeapFree(void* block, [[maybe_unused]] std::size_t size) noexcept {
#if defined(__cpp_sized_deallocation)
    ::operator delete(block, size);
#else
    ::operator delete(block);
#endif
}

}  // namespace

#ifdef PALQUIN_FRAME_POOL_OFF

void* Allocate(std::size_t size) { return ::operator new(size); }
void Free(void* block, std::size_t size) noexcept { HeapFree(block, size); }
bool Parks() { return false; }
std::size_t ParkedBytes() { return 0; }

#else

namespace {

constexpr std::size_t kStep = 64;
constexpr std::size_t kClasses = 32;  // blocks of up to 2 KB are parked
constexpr std::size_t kMaxParked = 256 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

// Trivially destructible, so it stays usable while the thread's other thread-local
// objects are destroyed, whatever their order; the drain below empties it first.
struct Lists {
    FreeBlock* heads[kClasses];
    std::size_t parked;
    bool armed;   // the drain at thread exit is registered
    bool closed;  // drained: blocks go straight back to the heap
};
thread_local Lists lists{};

struct Drain {
    ~Drain() {
        lists.closed = true;
        for (std::size_t c = 0; c < kClasses; ++c) {
            FreeBlock* b = lists.heads[c];
            lists.heads[c] = nullptr;
            while (b) {
                FreeBlock* next = b->next;
                HeapFree(b, (c + 1) * kStep);
                b = next;
            }
        }
        lists.parked = 0;
    }
};

void Arm() {
    thread_local Drain drain;
    (void)drain;
    lists.armed = true;
}

}  // namespace

void* Allocate(std::size_t size) {
    const std::size_t c = size == 0 ? 0 : (size - 1) / kStep;
    if (c >= kClasses) return ::operator new(size);
    if (FreeBlock* b = lists.heads[c]) {
        lists.heads[c] = b->next;
        lists.parked -= (c + 1) * kStep;
        return b;
    }
    return ::operator new((c + 1) * kStep);
}

void Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t c = size == 0 ? 0 : (size - 1) / kStep;
    if (c >= kClasses) {
        HeapFree(block, size);
        return;
    }
    const std::size_t bytes = (c + 1) * kStep;
    if (lists.closed || lists.parked + bytes > kMaxParked) {
        HeapFree(block, bytes);
        return;
    }
    if (!lists.armed) Arm();
    auto* b = static_cast<FreeBlock*>(block);
    b->next = lists.heads[c];
    lists.heads[c] = b;
    lists.parked += bytes;
}

bool Parks() { return true; }
std::size_t ParkedBytes() { return lists.parked; }

#endif

}  // namespace Palquin::Platform::Engine::FramePool
