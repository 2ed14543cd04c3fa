/*
 * Forwards the private shadow image map to tests; decltype(auto) passes on the reference itself.
 */
#pragma once

#include "icons/KSIconLabelLegibilityImage.h"

// What tests reach inside KSIconLabelLegibilityImage.
class KSIconLabelLegibilityImageTestApi {
public:
    static decltype(auto) legibilityImageCountedMap() {
        return KSIconLabelLegibilityImage::_legibilityImageCountedMap();
    }
};
