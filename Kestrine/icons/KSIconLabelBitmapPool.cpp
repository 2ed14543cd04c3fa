/*
 * Wraps a memory pool of equal slots and tells whether a bitmap fits one. The fit has to be asked
 * before a bitmap is drawn with the pool.
 */
#include "icons/KSIconLabelBitmapPool.h"

#include "graphics/TKMemoryPool.h"

#include <utility>

KSIconLabelBitmapPool::KSIconLabelBitmapPool(std::string label, std::size_t slotLength)
    : _pool(TKMemoryPool::poolWithLabelSlotLength(std::move(label), slotLength)) {}

std::size_t KSIconLabelBitmapPool::bytesNeededForSizeScaleColorModel(const Size& size, double scale,
                                                                     TKBitmapColorModel) {
    return TKGraphicsContext::bytesNeededForSizeScale(size, scale);
}

const std::string& KSIconLabelBitmapPool::label() const {
    return _pool->label();
}

std::size_t KSIconLabelBitmapPool::slotLength() const {
    return _pool->slotLength();
}

bool KSIconLabelBitmapPool::canHoldBitmapOfSizeScaleColorModel(const Size& size, double scale,
                                                               TKBitmapColorModel model) const {
    const std::size_t bytes = bytesNeededForSizeScaleColorModel(size, scale, model);
    // A size that comes to 0 bytes is refused, and one of exactly the slot length still fits: with
    // slots of 4096 bytes, 4096 passes and 4097 does not.
    return bytes > 0 && bytes <= _pool->slotLength();
}
