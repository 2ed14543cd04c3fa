#pragma once

#include "telephony/KSSIMLockManager.h"

// What tests reach inside KSSIMLockManager.
class KSSIMLockManagerTestApi {
public:
    static decltype(auto) tryToUpdateStatus(KSSIMLockManager& self) { return self._tryToUpdateStatus(); }
};
