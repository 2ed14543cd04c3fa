/*
 * Static forwarders that take the manager as an argument and hand back the result of its member;
 * decltype(auto) keeps the exact return type, references included, visible to tests.
 */
#pragma once

#include "telephony/KSTelephonyManager.h"

// What tests reach inside KSTelephonyManager.
class KSTelephonyManagerTestApi {
public:
    static decltype(auto) suppressesCellDataIndicator(KSTelephonyManager& self) {
        return self._suppressesCellDataIndicator();
    }
    static decltype(auto) performQueryInBackgroundWithMainQueueResultHandler(
        KSTelephonyManager& self, std::function<void(const std::shared_ptr<RadlServerConnection>&)> query,
        std::function<void()> result) {
        return self._performQueryInBackgroundWithMainQueueResultHandler(query, result);
    }
};
