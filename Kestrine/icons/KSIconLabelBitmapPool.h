#pragma once

#include "graphics/Geometry.h"
#include "graphics/TKGraphicsContext.h"

#include <cstddef>
#include <memory>
#include <string>

class TKMemoryPool;

// A pool of fixed-length slots that label bitmaps are drawn in (and stay in
// while their images live). A bitmap may come from it only when it fits a
// slot; a larger one is drawn as an ordinary bitmap instead, so no bitmap
// ever runs past its slot.
class KSIconLabelBitmapPool {
public:
    KSIconLabelBitmapPool(std::string label, std::size_t slotLength);

    // The bytes the platform stores a bitmap of `size` points at `scale` in
    // (the same for grey and colour: every pixel takes four bytes).
    static std::size_t bytesNeededForSizeScaleColorModel(const Size& size, double scale, TKBitmapColorModel model);

    const std::string& label() const;
    std::size_t slotLength() const;
    const std::shared_ptr<TKMemoryPool>& memoryPool() const { return _pool; }
    bool canHoldBitmapOfSizeScaleColorModel(const Size& size, double scale, TKBitmapColorModel model) const;

private:
    std::shared_ptr<TKMemoryPool> _pool;
};
