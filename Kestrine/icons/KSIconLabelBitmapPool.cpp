#include "icons/KSIconLabelBitmapPool.h"

#include <cmath>
#include <limits>

KSIconLabelBitmapPool::KSIconLabelBitmapPool(std::string label, std::size_t slotLength)
    : _label(std::move(label)), _slotLength(slotLength) {}

std::size_t KSIconLabelBitmapPool::bytesNeededForSizeScaleColorModel(const Size& size, double scale,
                                                                     TKBitmapColorModel model) {
    const double width = std::ceil(size.width * scale);
    const double height = std::ceil(size.height * scale);
    if (!(width > 0) || !(height > 0)) return 0;
    if (!std::isfinite(width * height)) return std::numeric_limits<std::size_t>::max();
    const double bytesPerPixel = model == TKBitmapColorModel::Gray ? 1 : 4;
    return static_cast<std::size_t>(width * height * bytesPerPixel);
}

bool KSIconLabelBitmapPool::canHoldBitmapOfSizeScaleColorModel(const Size& size, double scale,
                                                               TKBitmapColorModel model) const {
    return bytesNeededForSizeScaleColorModel(size, scale, model) <= _slotLength;
}
