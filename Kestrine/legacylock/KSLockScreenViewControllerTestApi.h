/*
 * Forwards each call to one underscore method of the controller passed in and keeps no state of
 * its own, so results depend only on that controller; decltype(auto) passes the wrapped method's
 * return type through unchanged, so a reference would stay a reference.
 */
#pragma once

#include "legacylock/KSLockScreenViewController.h"

// What tests reach inside KSLockScreenViewController.
class KSLockScreenViewControllerTestApi {
public:
    static decltype(auto) lockScreenViewCreatingIfNecessary(KSLockScreenViewController& self) {
        return self._lockScreenViewCreatingIfNecessary();
    }
    static decltype(auto) effectiveOpacityForVisibleDateView(const KSLockScreenViewController& self) {
        return self._effectiveOpacityForVisibleDateView();
    }
    static decltype(auto) effectiveVisibleStatusBarAlpha(const KSLockScreenViewController& self) {
        return self._effectiveVisibleStatusBarAlpha();
    }
    static decltype(auto) shouldShowDate(const KSLockScreenViewController& self) {
        return self._shouldShowDate();
    }
    static decltype(auto) shouldShowChargingText(const KSLockScreenViewController& self) {
        return self._shouldShowChargingText();
    }
};
