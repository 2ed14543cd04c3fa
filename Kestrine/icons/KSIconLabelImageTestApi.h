#pragma once

#include "icons/KSIconLabelImage.h"

// What tests reach inside KSIconLabelImage.
class KSIconLabelImageTestApi {
public:
    static decltype(auto) labelImageCountedMap() { return KSIconLabelImage::_labelImageCountedMap(); }
};
