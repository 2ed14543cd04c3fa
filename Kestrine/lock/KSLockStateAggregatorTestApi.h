#pragma once

#include "lock/KSLockStateAggregator.h"

// What tests reach inside KSLockStateAggregator.
class KSLockStateAggregatorTestApi {
public:
    static decltype(auto) descriptionForLockState(std::uint64_t lockState) {
        return KSLockStateAggregator::_descriptionForLockState(lockState);
    }
    static decltype(auto) updateLockState(KSLockStateAggregator& self) { return self._updateLockState(); }
};
