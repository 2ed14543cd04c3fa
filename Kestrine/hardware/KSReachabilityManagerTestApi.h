#pragma once

#include "hardware/KSReachabilityManager.h"

// What tests reach inside KSReachabilityManager.
class KSReachabilityManagerTestApi {
public:
    static decltype(auto)
    updateReachabilityModeActiveWithRequestingObserver(KSReachabilityManager& self, bool active,
                                                       const KSReachabilityObserver* observer) {
        return self._updateReachabilityModeActiveWithRequestingObserver(active, observer);
    }
};
