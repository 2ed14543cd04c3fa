#pragma once

#include "lock/KSLockScreenManager.h"

// What tests reach inside KSLockScreenManager.
class KSLockScreenManagerTestApi {
public:
    static decltype(auto)
    canAttemptRealUIUnlockIgnoringBacklightNonsenseWithReason(const KSLockScreenManager& self,
                                                              std::string* reason) {
        return self._canAttemptRealUIUnlockIgnoringBacklightNonsenseWithReason(reason);
    }
    static decltype(auto) finishUIUnlockFromSourceWithOptions(KSLockScreenManager& self,
                                                              KSUnlockSource source,
                                                              const KSUIUnlockOptions& options) {
        return self._finishUIUnlockFromSourceWithOptions(source, options);
    }
    static decltype(auto) isUnlockDisabled(const KSLockScreenManager& self) {
        return self._isUnlockDisabled();
    }
    static decltype(auto) runUnlockActionBlock(KSLockScreenManager& self, bool succeeded) {
        return self._runUnlockActionBlock(succeeded);
    }
    static decltype(auto) setTesselCoordinatorDisabledForReason(KSLockScreenManager& self, bool disabled,
                                                                const std::string& reason) {
        return self._setTesselCoordinatorDisabledForReason(disabled, reason);
    }
    static decltype(auto) shouldLockAfterEndingTelephonyCall(const KSLockScreenManager& self) {
        return self._shouldLockAfterEndingTelephonyCall();
    }
    static decltype(auto) shouldUnlockUIOnKeyDownEvent(const KSLockScreenManager& self) {
        return self._shouldUnlockUIOnKeyDownEvent();
    }
};
