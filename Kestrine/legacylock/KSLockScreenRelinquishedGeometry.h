#pragma once

#include "legacylock/KSLockScreenViewRequesterTracker.h"

#include <string>

// Which elements of the older lock screen have their geometry taken over by
// an animation (the notification list's unlock, for one), and by whom. The
// lock screen view's layout leaves an element alone while any requester
// holds it.
class KSLockScreenRelinquishedGeometry {
public:
    void setRelinquishNotificationListViewGeometryForRequester(bool relinquish,
                                                               const std::string& requester) {
        _notificationList.setRequestedForRequester(relinquish, requester);
    }
    bool isRelinquishingNotificationListViewGeometry() const { return _notificationList.hasRequesters(); }
    void setRelinquishDateViewGeometryForRequester(bool relinquish, const std::string& requester) {
        _dateView.setRequestedForRequester(relinquish, requester);
    }
    bool isRelinquishingDateViewGeometry() const { return _dateView.hasRequesters(); }
    void setRelinquishBatteryViewGeometryForRequester(bool relinquish, const std::string& requester) {
        _batteryView.setRequestedForRequester(relinquish, requester);
    }
    bool isRelinquishingBatteryViewGeometry() const { return _batteryView.hasRequesters(); }
    void setRelinquishTopGrabberGeometryForRequester(bool relinquish, const std::string& requester) {
        _topGrabber.setRequestedForRequester(relinquish, requester);
    }
    bool isRelinquishingTopGrabberGeometry() const { return _topGrabber.hasRequesters(); }
    void setRelinquishMediaControlsGeometryForRequester(bool relinquish, const std::string& requester) {
        _mediaControls.setRequestedForRequester(relinquish, requester);
    }
    bool isRelinquishingMediaControlsGeometry() const { return _mediaControls.hasRequesters(); }

private:
    KSLockScreenViewRequesterTracker _notificationList;
    KSLockScreenViewRequesterTracker _dateView;
    KSLockScreenViewRequesterTracker _batteryView;
    KSLockScreenViewRequesterTracker _topGrabber;
    KSLockScreenViewRequesterTracker _mediaControls;
};
