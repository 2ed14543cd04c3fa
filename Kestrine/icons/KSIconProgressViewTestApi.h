#pragma once

#include "icons/KSIconProgressView.h"

// What tests reach inside KSIconProgressView.
class KSIconProgressViewTestApi {
public:
    static decltype(auto) pieImageAtFraction(double fraction) {
        return KSIconProgressView::_pieImageAtFraction(fraction);
    }
};
