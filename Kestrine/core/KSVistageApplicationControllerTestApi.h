/*
 * Forwards to the controller's private filter, which it may call as a friend; decltype(auto) hands
 * the result back with exactly the filter's return type.
 */
#pragma once

#include "core/KSVistageApplicationController.h"

// What tests reach inside KSVistageApplicationController.
class KSVistageApplicationControllerTestApi {
public:
    static decltype(auto) allApplicationsFilteredBySystemByVistage(const KSVistageApplicationController& self,
                                                                   bool bySystem, bool byVistage) {
        return self._allApplicationsFilteredBySystemByVistage(bySystem, byVistage);
    }
};
