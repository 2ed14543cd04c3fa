/*
 * Lends blocks of equal length and keeps returned ones for reuse. A checked-out slot carries its
 * block and a shared reference to the pool, so the pool outlives its loans. Destroying a slot or
 * assigning over it sends the block through giveBack to _checkIn, which puts it on the free list.
 * One mutex guards that list and the slot count.
 */
#include "graphics/TKMemoryPool.h"

#include "foundation/InternalInconsistencyException.h"

#include <fmt/format.h>

#include <utility>

TKMemoryPoolSlot& TKMemoryPoolSlot::operator=(TKMemoryPoolSlot&& other) noexcept {
    if (this != &other) {
        giveBack();
        _pool = std::move(other._pool);
        _bytes = std::move(other._bytes);
    }
    return *this;
}

TKMemoryPoolSlot::~TKMemoryPoolSlot() {
    giveBack();
}

std::size_t TKMemoryPoolSlot::length() const {
    return _pool && _bytes ? _pool->slotLength() : 0;
}

// Clearing both members makes a second call do nothing, and a moved-from slot, whose pointers are
// already null, returns nothing either.
void TKMemoryPoolSlot::giveBack() {
    if (_pool && _bytes) {
        _pool->_checkIn(std::move(_bytes));
    }
    _pool = nullptr;
    _bytes = nullptr;
}

std::shared_ptr<TKMemoryPool> TKMemoryPool::poolWithLabelSlotLength(std::string label,
                                                                    std::size_t slotLength) {
    KS_PARAMETER_ASSERT(slotLength > 0);
    return std::shared_ptr<TKMemoryPool>(new TKMemoryPool(std::move(label), slotLength));
}

TKMemoryPool::TKMemoryPool(std::string label, std::size_t slotLength)
    : _label(std::move(label)), _slotLength(slotLength) {}

// Takes the block returned last, if there is one. Otherwise the new slot is counted under the lock
// but allocated after it, so other threads don't wait for the allocation.
TKMemoryPoolSlot TKMemoryPool::checkOutSlot() {
    std::unique_ptr<std::uint8_t[]> bytes;
    {
        std::lock_guard lock(_mutex);
        if (!_freeSlots.empty()) {
            bytes = std::move(_freeSlots.back());
            _freeSlots.pop_back();
        } else {
            ++_slotCount;
        }
    }
    if (!bytes) {
        bytes = std::make_unique<std::uint8_t[]>(_slotLength);
    }
    return TKMemoryPoolSlot(sharedFromThis<TKMemoryPool>(), std::move(bytes));
}

void TKMemoryPool::_checkIn(std::unique_ptr<std::uint8_t[]> bytes) {
    std::lock_guard lock(_mutex);
    _freeSlots.push_back(std::move(bytes));
}

std::size_t TKMemoryPool::slotCount() const {
    std::lock_guard lock(_mutex);
    return _slotCount;
}

std::size_t TKMemoryPool::slotsInUse() const {
    std::lock_guard lock(_mutex);
    // Blocks not on the free list are out: with 5 made and 1 free, 4 are in use.
    return _slotCount - _freeSlots.size();
}

std::string TKMemoryPool::description() const {
    std::lock_guard lock(_mutex);
    return fmt::format("<TKMemoryPool: {}> {} {} of {} slots of {} bytes in use",
                       static_cast<const void*>(this), _label, _slotCount - _freeSlots.size(), _slotCount,
                       _slotLength);
}
