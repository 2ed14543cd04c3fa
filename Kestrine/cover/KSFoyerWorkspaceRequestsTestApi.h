/*
 * Forwards a test's call to the private request check, which it can reach as a friend of the
 * class.
 */
#pragma once

#include "cover/KSFoyerWorkspaceRequests.h"

// What tests reach inside KSFoyerWorkspaceRequests.
class KSFoyerWorkspaceRequestsTestApi {
public:
    static decltype(auto)
    canHandleTransitionRequest(const KSFoyerWorkspaceRequests& self,
                               const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
        return self._canHandleTransitionRequest(request);
    }
};
