/*
 * Lets tests hand a clock request, or null, straight to the timer controller's private handler,
 * bypassing the notification centre.
 */
#pragma once

#include "legacylock/KSLockScreenTimerViewController.h"

// What tests reach inside KSLockScreenTimerViewController.
class KSLockScreenTimerViewControllerTestApi {
public:
    static decltype(auto) scheduledTimerDidChange(KSLockScreenTimerViewController& self,
                                                  const UserNotificationRequestRef& request) {
        return self._scheduledTimerDidChange(request);
    }
};
