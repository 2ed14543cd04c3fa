#pragma once

#include "alerts/KSRelatedDataDeletionAlertItem.h"

// What tests reach inside KSRelatedDataDeletionAlertItem.
class KSRelatedDataDeletionAlertItemTestApi {
public:
    static decltype(auto) currentDataStoreCandidate(const KSRelatedDataDeletionAlertItem& self) {
        return self._currentDataStoreCandidate();
    }
};
