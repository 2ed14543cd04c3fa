#pragma once

#include "update/KSSoftwareUpdateInstallAlertItem.h"

// What tests reach inside KSSoftwareUpdateInstallAlertItem.
class KSSoftwareUpdateInstallAlertItemTestApi {
public:
    static decltype(auto) installUpdateNowFromTimer(KSSoftwareUpdateInstallAlertItem& self, bool fromTimer) {
        return self._installUpdateNowFromTimer(fromTimer);
    }
};
