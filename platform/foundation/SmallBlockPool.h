#pragma once

#include <cstddef>
#include <memory>
#include <new>

// Small blocks of memory kept for reuse: a list of free blocks per size class
// on each thread, filled from slabs that are never given back. A block freed
// on another thread than the one that took it joins that other thread's list.
//
// Values are made and dropped in bursts (a property list decoded, a layout
// read), far more of one size than the general allocator keeps at hand, so its
// slower roads (and the merging of freed blocks when a large block is next
// asked for) were half the cost of decoding. Blocks larger than
// kLargestBlock go to the general allocator.
namespace SmallBlockPool {

inline constexpr std::size_t kLargestBlock = 128;

void* allocate(std::size_t size);
void deallocate(void* block, std::size_t size) noexcept;

// An allocator over the pool, for std::allocate_shared.
template <class T>
struct Allocator {
    using value_type = T;

    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > kLargestBlock / sizeof(T)) {
            return static_cast<T*>(::operator new(count * sizeof(T)));
        }
        return static_cast<T*>(SmallBlockPool::allocate(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept {
        if (count > kLargestBlock / sizeof(T)) {
            ::operator delete(block);
            return;
        }
        SmallBlockPool::deallocate(block, count * sizeof(T));
    }

    template <class U>
    bool operator==(const Allocator<U>&) const noexcept {
        return true;
    }
};

template <class T, class... Arguments>
std::shared_ptr<T> makeShared(Arguments&&... arguments) {
    return std::allocate_shared<T>(Allocator<T>{}, std::forward<Arguments>(arguments)...);
}

} // namespace SmallBlockPool
