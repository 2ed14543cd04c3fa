/*
 * Lets tests start a model's private observation of applications, with a lock-screen answer of
 * their own choosing.
 */
#pragma once

#include "switcher/KSAppSwitcherModel.h"

// What tests reach inside KSAppSwitcherModel.
class KSAppSwitcherModelTestApi {
public:
    static void startObservingApplications(
        KSAppSwitcherModel& self, std::function<std::shared_ptr<const KSAlert>()> currentLockScreen) {
        self._startObservingApplications(std::move(currentLockScreen));
    }
};
