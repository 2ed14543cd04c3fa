#pragma once

#include "workspace/KSToAppsWorkspaceTransaction.h"

#include <string>

// What tests reach inside KSToAppsWorkspaceTransaction.
class KSToAppsWorkspaceTransactionTestApi {
public:
    // The layout transition is handed back only once every requester has let go.
    static decltype(auto) delayTransitionCompletionForRequester(KSToAppsWorkspaceTransaction& self,
                                                                const std::string& requester) {
        return self._delayTransitionCompletionForRequester(requester);
    }
    static decltype(auto) stopDelayingTransitionCompletionForRequester(KSToAppsWorkspaceTransaction& self,
                                                                       const std::string& requester) {
        return self._stopDelayingTransitionCompletionForRequester(requester);
    }
    static decltype(auto) scenesToBackground(const KSToAppsWorkspaceTransaction& self) {
        return self._scenesToBackground();
    }
};
