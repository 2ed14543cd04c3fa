#pragma once

#include "graphics/Geometry.h"
#include "graphics/TKGraphicsContext.h"

#include <cstddef>
#include <string>

// A pool of fixed-length slots that label bitmaps are drawn from. A bitmap
// may come from it only when it fits a slot; a larger one is drawn as an
// ordinary bitmap instead, so no bitmap ever runs past its slot.
class KSIconLabelBitmapPool {
public:
    KSIconLabelBitmapPool(std::string label, std::size_t slotLength);

    // The bytes of a bitmap of `size` points at `scale`: one byte a pixel for
    // grey, four for colour.
    static std::size_t bytesNeededForSizeScaleColorModel(const Size& size, double scale, TKBitmapColorModel model);

    const std::string& label() const { return _label; }
    std::size_t slotLength() const { return _slotLength; }
    bool canHoldBitmapOfSizeScaleColorModel(const Size& size, double scale, TKBitmapColorModel model) const;

private:
    std::string _label;
    std::size_t _slotLength;
};
