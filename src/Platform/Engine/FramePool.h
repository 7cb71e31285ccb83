#pragma once

// Memory for task frames and their bookkeeping, kept per thread. A call through the
// Web API makes and frees a handful of frames each time; a freed block goes on its
// thread's free list of its size class (64-byte steps up to 2 KB, at most 256 KB
// parked per thread) and serves the next frame of that class, so the common path
// neither locks nor walks the heap. Larger blocks, and blocks freed once the thread
// is full or ending, go straight back to the heap.
//
// A block may be freed on another thread than the one that took it: it joins that
// thread's list, and every list is given back to the heap when its thread ends.
// Under AddressSanitizer nothing is parked, so every frame's reuse, use after free
// and double free stays as visible as with the plain heap.
//
//   void* p = FramePool::Allocate(size);   // as ::operator new(size)
//   FramePool::Free(p, size);               // the same size

#include <cstddef>
#include <memory>
#include <new>

namespace Palquin::Platform::Engine::FramePool {

void* Allocate(std::size_t size);
void Free(void* block, std::size_t size) noexcept;

// False when blocks go straight to the heap (AddressSanitizer builds).
bool Parks();
// Bytes parked on the calling thread's lists.
std::size_t ParkedBytes();

// For std::allocate_shared: the control block and its object in one pooled block.
template <typename T>
struct Allocator {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "pooled blocks have the heap's default alignment");
    using value_type = T;
    Allocator() = default;
    template <typename U>
    Allocator(const Allocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { Free(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const Allocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace Palquin::Platform::Engine::FramePool
