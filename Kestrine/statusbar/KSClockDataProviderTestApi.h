#pragma once

#include "statusbar/KSClockDataProvider.h"

// What tests reach inside KSClockDataProvider.
class KSClockDataProviderTestApi {
public:
    static decltype(auto) bulletinForNotificationRequest(KSClockDataProvider& self,
                                                         const UserNotificationRequestRef& request) {
        return self._bulletinForNotificationRequest(request);
    }
};
