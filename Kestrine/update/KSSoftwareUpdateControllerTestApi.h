#pragma once

#include "update/KSSoftwareUpdateController.h"

// What tests reach inside KSSoftwareUpdateController.
class KSSoftwareUpdateControllerTestApi {
public:
    static decltype(auto)
    computeNextLastPredictedUnlockDateMinus4HoursFromStartDate(const KSSoftwareUpdateController& self,
                                                               Date start) {
        return self._computeNextLastPredictedUnlockDateMinus4HoursFromStartDate(start);
    }
    static decltype(auto) stringForInstallNotAllowableReason(KSSoftwareUpdateNonInstallableReason reason) {
        return KSSoftwareUpdateController::_stringForInstallNotAllowableReason(reason);
    }
    static decltype(auto) waitableReasonsForShowingInstallAlert() {
        return KSSoftwareUpdateController::_waitableReasonsForShowingInstallAlert();
    }
    static decltype(auto) dismissInstallAlertsWithReasonIncludingInstallTonightWithRealertStrategy(
        KSSoftwareUpdateController& self, const std::string& reason, bool includingInstallTonight,
        KSSoftwareUpdateRepopStrategy strategy) {
        return self._dismissInstallAlertsWithReasonIncludingInstallTonightWithRealertStrategy(
            reason, includingInstallTonight, strategy);
    }
    static decltype(auto) toggleSettingsBadge(KSSoftwareUpdateController& self, bool badged) {
        return self._toggleSettingsBadge(badged);
    }
    static decltype(auto) stringForCurrentVersionPreference() {
        return KSSoftwareUpdateController::_stringForCurrentVersionPreference();
    }
};
