#pragma once

#include "alerts/KSRemoteAlertAdapter.h"

// What tests reach inside KSRemoteAlertAdapter.
class KSRemoteAlertAdapterTestApi {
public:
    static decltype(auto) setWantsWallpaperTunnelImmediately(KSRemoteAlertAdapter& self, bool wants,
                                                             bool immediately) {
        return self._setWantsWallpaperTunnelImmediately(wants, immediately);
    }
    static decltype(auto) setDismissalAnimationStyle(KSRemoteAlertAdapter& self, std::int64_t style) {
        return self._setDismissalAnimationStyle(style);
    }
    // As the home button leaves it, without the dismissal that follows.
    static void setUserRequestedHomeButtonDismissal(KSRemoteAlertAdapter& self, bool requested) {
        self._userRequestedHomeButtonDismissal = requested;
    }
};
