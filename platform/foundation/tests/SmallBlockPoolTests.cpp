/*
 * Exercises the pool directly, then through its standard allocator, and last through Value objects
 * that cross threads. Blocks are filled while others are still held, so overlapping memory shows
 * up as a wrong byte. Each block goes back with a size, since deallocate is told the size by its
 * caller.
 */
#include "foundation/SmallBlockPool.h"
#include "foundation/Value.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

TEST(SmallBlockPoolTests, AFreedBlockIsTheNextOneOfItsSizeAndOthersStayApart) {
    void* first = SmallBlockPool::allocate(40);
    void* second = SmallBlockPool::allocate(40);
    void* larger = SmallBlockPool::allocate(100);
    EXPECT_NE(first, second);
    std::memset(first, 0xab, 40);
    std::memset(second, 0xcd, 40);
    std::memset(larger, 0xef, 100);
    // The larger block was written last, so if it overlapped the end of this one, the byte would
    // read 0xef.
    EXPECT_EQ(static_cast<unsigned char*>(second)[39], 0xcd);

    SmallBlockPool::deallocate(first, 40);
    // Any size of the same sixteen-byte class takes the block back.
    EXPECT_EQ(SmallBlockPool::allocate(33), first);
    // Now returned as 33 bytes, the size of its latest allocation; 33 and 40 both round up to 48.
    SmallBlockPool::deallocate(first, 33);
    SmallBlockPool::deallocate(second, 40);
    SmallBlockPool::deallocate(larger, 100);
}

TEST(SmallBlockPoolTests, ManyBlocksAreDistinctAndAligned) {
    std::vector<void*> blocks;
    std::set<void*> distinct;
    // More than one slab's worth.
    for (int i = 0; i < 5000; ++i) {
        void* block = SmallBlockPool::allocate(48);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u);
        std::memset(block, i & 0xff, 48);
        blocks.push_back(block);
        distinct.insert(block);
    }
    // The set drops repeated addresses, so equal sizes prove that no block was handed out twice
    // while still in use.
    EXPECT_EQ(distinct.size(), blocks.size());
    for (void* block : blocks) {
        SmallBlockPool::deallocate(block, 48);
    }
}

TEST(SmallBlockPoolTests, TheAllocatorSendsLargeRequestsToTheGeneralAllocator) {
    SmallBlockPool::Allocator<std::uint64_t> allocator;
    // That is 8000 bytes; writing the last element checks that the whole length is usable.
    std::uint64_t* many = allocator.allocate(1000);
    many[999] = 7;
    EXPECT_EQ(many[999], 7u);
    allocator.deallocate(many, 1000);
    // Growing step by step makes the vector request ever larger buffers, up to at least 800 bytes,
    // and return the smaller ones.
    std::vector<int, SmallBlockPool::Allocator<int>> numbers;
    for (int i = 0; i < 200; ++i) {
        numbers.push_back(i);
    }
    EXPECT_EQ(numbers[150], 150);
}

// Values made on one thread and dropped on another, as queues hand them over.
TEST(SmallBlockPoolTests, ValuesMadeOnOneThreadCanBeDroppedOnAnother) {
    std::vector<Value> made;
    std::thread maker([&made] {
        for (int i = 0; i < 2000; ++i) {
            made.push_back(Value(Value::Array{Value("an identifier long enough to be shared " + std::to_string(i))}));
        }
    });
    maker.join();
    EXPECT_EQ(made[1234][0].stringValue(), "an identifier long enough to be shared 1234");
    // Moving the vector into the closure and clearing it there makes the destructors run on this
    // thread, not on the one that made the values.
    std::thread dropper([values = std::move(made)]() mutable { values.clear(); });
    dropper.join();
    // The dropping thread has ended; what it freed is still memory the pool holds.
    Value again("made after the other threads ended, long enough to be shared");
    EXPECT_EQ(again.stringValue(), "made after the other threads ended, long enough to be shared");
}
