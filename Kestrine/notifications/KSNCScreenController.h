#pragma once

#include "foundation/Object.h"
#include "usernotifications/NCNotificationRequest.h"

#include <memory>

class KSBacklightController;
class KSLockScreenManager;
class KSLockStateAggregator;
class KSQuietModeStateAggregator;

// Wakes the screen for a notification request when the request and the device
// allow it: not in quiet mode (unless the request overrides it), not with a
// closed, latched case, not in lost mode; while locked only for requests that
// alert when locked and go to the lock screen, while unlocked only for those
// that go to the banner destination. Main thread.
class KSNCScreenController final : public Object {
public:
    KSNCScreenController(std::shared_ptr<KSBacklightController> backlightController,
                         std::shared_ptr<KSLockScreenManager> lockScreenManager,
                         std::shared_ptr<KSLockStateAggregator> lockStateAggregator,
                         std::shared_ptr<KSQuietModeStateAggregator> quietModeStateAggregator);

    bool canTurnOnScreenForNotificationRequest(const NCNotificationRequestRef& request) const;
    void turnOnScreenForNotificationRequest(const NCNotificationRequestRef& request);
    void turnOnScreenIfPossibleForNotificationRequest(const NCNotificationRequestRef& request);
    void resetAutomaticLockStateForNotificationRequest(const NCNotificationRequestRef& request);

private:
    void _turnOnScreen();
    bool _isQuietModeEnabledAndActive() const;
    bool _isDeviceUILocked() const;

    std::shared_ptr<KSBacklightController> _backlightController;
    std::shared_ptr<KSLockScreenManager> _lockScreenManager;
    std::shared_ptr<KSLockStateAggregator> _lockStateAggregator;
    std::shared_ptr<KSQuietModeStateAggregator> _quietModeStateAggregator;
};
