#pragma once

#include "foundation/Object.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TKMemoryPool;

// One slot of a memory pool, checked out: `length()` bytes that stay put
// until the slot goes back to its pool, which happens when the slot is
// destroyed. Move-only; an empty slot holds nothing.
class TKMemoryPoolSlot {
public:
    TKMemoryPoolSlot() = default;
    TKMemoryPoolSlot(TKMemoryPoolSlot&& other) noexcept = default;
    TKMemoryPoolSlot& operator=(TKMemoryPoolSlot&& other) noexcept;
    TKMemoryPoolSlot(const TKMemoryPoolSlot&) = delete;
    TKMemoryPoolSlot& operator=(const TKMemoryPoolSlot&) = delete;
    ~TKMemoryPoolSlot();

    explicit operator bool() const { return _bytes != nullptr; }
    std::uint8_t* data() const { return _bytes.get(); }
    std::size_t length() const;
    const std::shared_ptr<TKMemoryPool>& pool() const { return _pool; }

private:
    friend class TKMemoryPool;
    TKMemoryPoolSlot(std::shared_ptr<TKMemoryPool> pool, std::unique_ptr<std::uint8_t[]> bytes)
        : _pool(std::move(pool)), _bytes(std::move(bytes)) {}
    void giveBack();

    std::shared_ptr<TKMemoryPool> _pool;
    std::unique_ptr<std::uint8_t[]> _bytes;
};

// A pool of equal, fixed-length blocks of memory that bitmaps of one kind
// (icon images, labels, grids) borrow instead of allocating their own: a
// slot given back is kept and handed out again, so a set of bitmaps that
// comes and goes reuses the same memory. The pool grows by one slot when
// every slot is out and never shrinks. Safe from any thread.
class TKMemoryPool final : public Object {
public:
    // `slotLength` must be positive.
    static std::shared_ptr<TKMemoryPool> poolWithLabelSlotLength(std::string label, std::size_t slotLength);

    const std::string& label() const { return _label; }
    std::size_t slotLength() const { return _slotLength; }

    // A slot of slotLength() bytes (their contents are whatever the last
    // holder left).
    TKMemoryPoolSlot checkOutSlot();

    // The slots the pool has made, and those of them checked out now.
    std::size_t slotCount() const;
    std::size_t slotsInUse() const;

    // "<TKMemoryPool: 0x...> iconImages 4 of 5 slots of 36864 bytes in use"
    std::string description() const override;

private:
    friend class TKMemoryPoolSlot;
    TKMemoryPool(std::string label, std::size_t slotLength);
    void _checkIn(std::unique_ptr<std::uint8_t[]> bytes);

    const std::string _label;
    const std::size_t _slotLength;
    mutable std::mutex _mutex;
    std::vector<std::unique_ptr<std::uint8_t[]>> _freeSlots;
    std::size_t _slotCount = 0;
};
