/*
 * Opens the private rectangle calculation to tests through friendship, so they can check the
 * mirrored layout as well.
 */
#pragma once

#include "icons/KSIconGridImage.h"

// What tests reach inside KSIconGridImage.
class KSIconGridImageTestApi {
public:
    static decltype(auto) rectAtIndexMaxCountRightToLeft(std::size_t cellIndex, std::size_t maxCount,
                                                         bool rightToLeft) {
        return KSIconGridImage::_rectAtIndexMaxCountRightToLeft(cellIndex, maxCount, rightToLeft);
    }
};
