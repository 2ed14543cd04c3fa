#pragma once

#include "legacylock/KSLockScreenFullscreenBulletinViewController.h"

// What tests reach inside KSLockScreenFullscreenBulletinViewController.
class KSLockScreenFullscreenBulletinViewControllerTestApi {
public:
    static decltype(auto)
    titleForAlternateActionButton(const KSLockScreenFullscreenBulletinViewController& self) {
        return self._titleForAlternateActionButton();
    }
};
