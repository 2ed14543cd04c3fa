/*
 * Lets tests call the underscore-named layout methods of the notification centre's controller. The
 * functions are static, keep no state and pass straight through to the controller they are given.
 * Returning decltype(auto) keeps each result's exact type, including a reference if the method
 * returns one.
 */
#pragma once

#include "notifications/KSNotificationCenterViewController.h"

// What tests reach inside KSNotificationCenterViewController.
class KSNotificationCenterViewControllerTestApi {
public:
    static decltype(auto) containerFrame(const KSNotificationCenterViewController& self,
                                         bool usePresentation = false) {
        return self._containerFrame(usePresentation);
    }
    static decltype(auto) initialStatusBarSearchFieldOffset(const KSNotificationCenterViewController& self) {
        return self._initialStatusBarSearchFieldOffset();
    }
    static decltype(auto)
    speedupOffsetForNotificationPulldown(const KSNotificationCenterViewController& self) {
        return self._speedupOffsetForNotificationPulldown();
    }
    static decltype(auto)
    grabberContentViewFrameForRegisteredGrabber(KSNotificationCenterViewController& self) {
        return self._grabberContentViewFrameForRegisteredGrabber();
    }
};
