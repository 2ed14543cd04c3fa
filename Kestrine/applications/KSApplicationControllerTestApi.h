#pragma once

#include "applications/KSApplicationController.h"

// What tests reach inside KSApplicationController.
class KSApplicationControllerTestApi {
public:
    static decltype(auto) clearAllLegacySnapshotsWhenLoaded() {
        return KSApplicationController::_clearAllLegacySnapshotsWhenLoaded();
    }
    static decltype(auto) clearSystemAppSnapshotsWhenLoaded() {
        return KSApplicationController::_clearSystemAppSnapshotsWhenLoaded();
    }
};
