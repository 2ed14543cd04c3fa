/*
 * Forwards to the control's private indicator invalidation, which friendship lets it call.
 */
#pragma once

#include "homescreen/KSIconListPageControl.h"

// What tests reach inside KSIconListPageControl.
class KSIconListPageControlTestApi {
public:
    static decltype(auto) invalidateIndicators(KSIconListPageControl& self) {
        return self._invalidateIndicators();
    }
};
