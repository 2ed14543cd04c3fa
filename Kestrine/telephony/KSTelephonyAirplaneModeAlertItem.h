#pragma once

#include "alerts/KSLaunchAlertItem.h"

// Shown when a telephone call is attempted in airplane mode. One raised
// while the device was locked stays through a lock and comes back after
// unlocking; one raised unlocked goes away on lock.
class KSTelephonyAirplaneModeAlertItem final : public KSLaunchAlertItem {
public:
    KSTelephonyAirplaneModeAlertItem() : KSLaunchAlertItem(1, false, true, std::nullopt) {}

    bool wasDeviceLocked() const { return _wasDeviceLocked; }
    void setWasDeviceLocked(bool locked) { _wasDeviceLocked = locked; }

    bool dismissOnLock() const override { return !_wasDeviceLocked; }
    bool reappearsAfterLock() const override { return _wasDeviceLocked; }

private:
    bool _wasDeviceLocked = false;
};
