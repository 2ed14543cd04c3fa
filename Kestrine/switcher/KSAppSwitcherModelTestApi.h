#pragma once

#include "switcher/KSAppSwitcherModel.h"

// What tests reach inside KSAppSwitcherModel.
class KSAppSwitcherModelTestApi {
public:
    static void startObservingApplications(KSAppSwitcherModel& self,
                                           std::weak_ptr<const KSAlert> lockScreen) {
        self._startObservingApplications(std::move(lockScreen));
    }
};
