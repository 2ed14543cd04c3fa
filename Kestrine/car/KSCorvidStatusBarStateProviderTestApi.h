/*
 * Forwards to two private members of KSCorvidStatusBarStateProvider, which names this class as a
 * friend; it keeps no state of its own.
 */
#pragma once

#include "car/KSCorvidStatusBarStateProvider.h"

// What tests reach inside KSCorvidStatusBarStateProvider.
class KSCorvidStatusBarStateProviderTestApi {
public:
    static decltype(auto) itemIsIgnored(int item) {
        return KSCorvidStatusBarStateProvider::_itemIsIgnored(item);
    }
    static decltype(auto) resetStatusBarTime(KSCorvidStatusBarStateProvider& self) {
        return self._resetStatusBarTime();
    }
};
