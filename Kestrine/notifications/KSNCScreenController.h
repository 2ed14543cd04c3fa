#pragma once

#include "dispatch/DelayedMessages.h"
#include "foundation/Object.h"
#include "motion/CMPocketStateManager.h"
#include "usernotifications/NCNotificationRequest.h"

#include <cstdint>
#include <memory>
#include <string>

class KSBacklightController;
class KSLockScreenManager;
class KSLockStateAggregator;
class KSQuietModeStateAggregator;

// Wakes the screen for a notification request when the request and the device
// allow it: not in quiet mode (unless the request overrides it), not with a
// closed, latched case, not in lost mode; while locked only for requests that
// alert when locked and go to the lock screen, while unlocked only for those
// that go to the banner destination. With the screen off it first asks
// whether the device is in a pocket: if so it keeps the device awake (a power
// assertion) for 10 s and turns the screen on only when the device comes out
// in that time. A wake on the lock screen keeps it lit for 10 s. Main thread, but pocket updates may come from any thread.
// Make it with std::make_shared (it is its pocket-state manager's delegate).
class KSNCScreenController final : public Object, public CMPocketStateDelegate {
public:
    KSNCScreenController(std::shared_ptr<KSBacklightController> backlightController,
                         std::weak_ptr<KSLockScreenManager> lockScreenManager,
                         std::shared_ptr<KSLockStateAggregator> lockStateAggregator,
                         std::shared_ptr<KSQuietModeStateAggregator> quietModeStateAggregator);

    bool canTurnOnScreenForNotificationRequest(const NCNotificationRequestRef& request) const;
    void turnOnScreenForNotificationRequest(const NCNotificationRequestRef& request);
    void turnOnScreenIfPossibleForNotificationRequest(const NCNotificationRequestRef& request);
    void resetAutomaticLockStateForNotificationRequest(const NCNotificationRequestRef& request);

    void pocketStateManagerDidUpdateState(CMPocketStateManager& manager, CMPocketState state) override;
    // A notification waits for the device to leave the pocket.
    bool turnOnScreenForOutOfPocketEvent() const { return _turnOnScreenForOutOfPocketEvent; }
    // 0 while no power assertion is held.
    std::uint32_t powerAssertionID() const { return _powerAssertionID; }
    const std::string& powerAssertionName() const { return _powerAssertionName; }

    // States 1 and 3 cover the screen.
    static bool _ks_isScreenObscuredInPocketState(CMPocketState state) { return state == 1 || state == 3; }

private:
    void _turnOnScreen();
    void _turnOnScreenForPocketMode();
    void _turnOnScreenForOutOfPocketEventBeforeTimeInterval(TimeInterval interval);
    void _turnOnScreenForOutOfPocketEventIfNecessary();
    void _cancelTurnOnScreenForOutOfPocketEvents();
    void _createPowerAssertion();
    void _releasePowerAssertion();
    bool _isQuietModeEnabledAndActive() const;
    bool _isDeviceUILocked() const;

    // Not held: the shell owns these services.
    std::weak_ptr<KSBacklightController> _backlightController;
    std::weak_ptr<KSLockScreenManager> _lockScreenManager;
    std::weak_ptr<KSLockStateAggregator> _lockStateAggregator;
    std::shared_ptr<KSQuietModeStateAggregator> _quietModeStateAggregator;
    std::shared_ptr<CMPocketStateManager> _pocketStateManager = std::make_shared<CMPocketStateManager>();
    DelayedMessages _delayedMessages;
    bool _turnOnScreenForOutOfPocketEvent = false;
    std::uint32_t _powerAssertionID = 0;
    std::string _powerAssertionName;
};
