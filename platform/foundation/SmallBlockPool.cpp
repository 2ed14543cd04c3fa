/*
 * Rounds each request up to a multiple of 16 bytes, then takes a block from the calling thread's
 * free list for that size or cuts one off the thread's slab. The block freed last is handed out
 * first. Only making a slab takes a lock. Sizes must not exceed kLargestBlock, and a block must be
 * freed with a size of the class it was taken with.
 */
#include "foundation/SmallBlockPool.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define KS_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define KS_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define KS_POISON(address, size) ((void)(address), (void)(size))
#define KS_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClassCount = SmallBlockPool::kLargestBlock / kGranule;
constexpr std::size_t kSlabSize = 64 * 1024;

// The link lies in the free block's own first bytes, so the lists need no memory of their own.
struct FreeBlock {
    FreeBlock* next;
};

// What each thread has at hand; trivially destructible, so that a block freed
// while a thread ends still finds it.
struct ThreadBlocks {
    std::array<FreeBlock*, kClassCount> free{};
    char* slab = nullptr;
    std::size_t slabLeft = 0;
};

thread_local ThreadBlocks threadBlocks;

// Every slab, so that the memory stays reachable (a leak checker sees it held)
// after its thread has ended.
std::mutex& slabsMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<void*>& slabs() {
    // Made with new and not deleted, so the list still holds the slabs while the program exits.
    static auto* all = new std::vector<void*>;
    return *all;
}

std::size_t classOf(std::size_t size) {
    // Sizes 1 to 16 give class 0, 17 gives 32 / 16 - 1 = 1, and 128 gives the last, 7. Zero would
    // wrap around, which is why callers pass 1 instead.
    return (size + kGranule - 1) / kGranule - 1;
}

char* newSlab() {
    void* slab = std::aligned_alloc(kGranule, kSlabSize);
    if (!slab) {
        throw std::bad_alloc();
    }
    {
        std::lock_guard lock(slabsMutex());
        slabs().push_back(slab);
    }
    KS_POISON(slab, kSlabSize);
    return static_cast<char*>(slab);
}

} // namespace

void* SmallBlockPool::allocate(std::size_t size) {
    const std::size_t sizeClass = classOf(size == 0 ? 1 : size);
    const std::size_t blockSize = (sizeClass + 1) * kGranule;
    ThreadBlocks& blocks = threadBlocks;
    if (FreeBlock* block = blocks.free[sizeClass]) {
        KS_UNPOISON(block, blockSize);
        blocks.free[sizeClass] = block->next;
        return block;
    }
    // What is left of the old slab, at most 112 bytes, is given up here.
    if (blocks.slabLeft < blockSize) {
        blocks.slab = newSlab();
        blocks.slabLeft = kSlabSize;
    }
    char* block = blocks.slab;
    blocks.slab += blockSize;
    blocks.slabLeft -= blockSize;
    KS_UNPOISON(block, blockSize);
    return block;
}

void SmallBlockPool::deallocate(void* block, std::size_t size) noexcept {
    if (!block) {
        return;
    }
    const std::size_t sizeClass = classOf(size == 0 ? 1 : size);
    ThreadBlocks& blocks = threadBlocks;
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = blocks.free[sizeClass];
    blocks.free[sizeClass] = freed;
    // Poisoned last, since the link has to be written into the block first.
    KS_POISON(block, (sizeClass + 1) * kGranule);
}
