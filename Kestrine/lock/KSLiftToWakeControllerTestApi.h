#pragma once

#include "lock/KSLiftToWakeController.h"

// What tests reach inside KSLiftToWakeController.
class KSLiftToWakeControllerTestApi {
public:
    static decltype(auto) reconsiderEnablement(KSLiftToWakeController& self) {
        return self._reconsiderEnablement();
    }
};
