#pragma once

#include "update/KSSynchronizeCloudCriticalDataOperation.h"

// What tests reach inside KSSynchronizeCloudCriticalDataOperation.
class KSSynchronizeCloudCriticalDataOperationTestApi {
public:
    static decltype(auto) pendingOperationCount(const KSSynchronizeCloudCriticalDataOperation& self) {
        return self._pendingOperationCount();
    }
    static decltype(auto) addTestOperation(KSSynchronizeCloudCriticalDataOperation& self,
                                           const std::shared_ptr<KSSynchronizeOperation>& operation) {
        return self._addTestOperation(operation);
    }
};
