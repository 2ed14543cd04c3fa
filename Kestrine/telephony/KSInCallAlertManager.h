#pragma once

#include "foundation/Object.h"
#include "foundation/UUID.h"
#include "foundation/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class KSAlert;
class KSSRemoteAlertActivationContext;
class KSUIRemoteAlertButtonAction;

// Keeps the full-screen alert of the current call and hands it the lock
// button, which should end the call. The current in-call alert is also a page
// of the app switcher. A registry singleton; main thread only.
class KSInCallAlertManager final : public Object {
public:
    static std::shared_ptr<KSInCallAlertManager> create();

    KSInCallAlertManager() = default;

    // true while a lock-button press sent to the in-call alert waits for the
    // service's answer, or while whoever simulates a call says a lock-button
    // press is ending it.
    bool isEndingCallForLockButtonPress() const {
        return _endingCallForLockButtonPress || !_outstandingLockButtonActionUUIDs.empty();
    }
    void setEndingCallForLockButtonPress(bool ending) { _endingCallForLockButtonPress = ending; }

    // The in-call alert shown now, or nullptr.
    const std::shared_ptr<KSAlert>& currentActiveInCallAlert() const { return _currentActiveInCallAlert; }
    // The in-call alert became active (nullptr: none is). The previous one
    // leaves the app switcher's remote alerts and the new one joins them.
    void noteActivatedInCallAlert(std::shared_ptr<KSAlert> alert) {
        setCurrentActiveInCallAlert(std::move(alert));
    }
    void setCurrentActiveInCallAlert(std::shared_ptr<KSAlert> alert);

    // Passes a lock-button press to the current in-call alert as a button
    // action; the alert's answer, false without a current remote alert. When the
    // service leaves the press unhandled and the alert dismisses in style 2,
    // the alert is no longer current and the device locks after the call.
    bool handleLockButtonPressed(bool unused);
    // Locks after a call that a lock-button press is ending, or when the
    // in-call alert asked for the press could not be shown: the press is
    // then no longer in flight.
    void maybeLockUIAfterCallEnded();

    // Shows the in-call alert again, or a new one of the in-call service when
    // none is current: plainly, after a tap on the call's status bar, from
    // the lock screen (unlocking first, or going back to the lock screen's
    // first page), so that it ends the call for a lock-button press, and for a
    // call continued from another device.
    void reactivateAlert();
    void reactivateAlertFromStatusBarTap();
    void reactivateAlertFromLockScreenWithUIUnlockDisableAnimatedTransition(bool unlock,
                                                                            bool disableAnimatedTransition);
    void reactivateAlertForLockButtonPress();
    void reactivateAlertForActivityContinuationWithActivityIdentifier(const UUID& identifier);

private:
    // A new in-call alert of the in-call service, with `options` over the in-call defaults.
    static void
    _activateWithOptionsContext(const Value& options,
                                const std::shared_ptr<const KSSRemoteAlertActivationContext>& context);
    std::shared_ptr<const KSSRemoteAlertActivationContext> _configureContextForUILockActivation();
    // A button action for `events`; a lock-button action is outstanding until answered.
    std::shared_ptr<KSUIRemoteAlertButtonAction> _configureActionForEvent(std::uint64_t events);
    void _noteActionCompletedWithUnHandledEvents(const std::shared_ptr<KSUIRemoteAlertButtonAction>& action,
                                                 std::uint64_t unhandledEvents);
    void _removeOutstandingLockButtonAction(const UUID& identifier);
    // Gives up the lock-button actions in flight and locks for the press.
    void _lockForLockButtonPress();

    bool _endingCallForLockButtonPress = false;
    std::shared_ptr<KSAlert> _currentActiveInCallAlert;
    std::vector<UUID> _outstandingLockButtonActionUUIDs;
};
