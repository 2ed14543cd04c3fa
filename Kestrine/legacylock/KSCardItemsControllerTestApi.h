#pragma once

#include "legacylock/KSCardItemsController.h"

// What tests reach inside KSCardItemsController.
class KSCardItemsControllerTestApi {
public:
    static decltype(auto) updateRestrictions(KSCardItemsController& self) {
        return self._updateRestrictions();
    }
};
