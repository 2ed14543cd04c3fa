/*
 * Forwards a test's call to the aggregator's own item switch and hands back its result unchanged.
 */
#pragma once

#include "statusbar/KSStatusBarStateAggregator.h"

// What tests reach inside KSStatusBarStateAggregator.
class KSStatusBarStateAggregatorTestApi {
public:
    static decltype(auto) setItemEnabled(KSStatusBarStateAggregator& self, int item, bool enabled) {
        return self._setItemEnabled(item, enabled);
    }
};
