#pragma once

#include "base/KSFeatureNotifications.h"

#include "foundation/Object.h"
#include "graphics/InterfaceOrientation.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

class RunLoopObserver;

// The device's rotation lock. The user's lock (which survives restarts) and
// any number of named override reasons combine into one effective lock; the
// event server follows it at the end of the run-loop pass, so a burst of
// changes in one pass sends at most one unlock and one lock. Made on first
// use; main thread only.
class KSOrientationLockManager final : public Object {
public:
    static std::shared_ptr<KSOrientationLockManager> create();

    KSOrientationLockManager() = default;
    ~KSOrientationLockManager() override;

    // Locks the user lock to the stored orientation, when one is stored.
    void restoreStateFromPrefs();
    // The user's lock: to the active orientation on a tablet, portrait elsewhere.
    void lock();
    void lock(TKInterfaceOrientation orientation);
    void unlock();

    // Adds or removes an override reason; an empty reason is refused with a
    // log line, adding one held or removing one not held changes nothing.
    void setLockOverrideEnabledForReason(bool enabled, const std::string& reason);
    // Adds the reason; the lock is applied in the orientation if the effective state changes.
    void enableLockOverrideForReasonSuggestOrientation(const std::string& reason,
                                                       TKInterfaceOrientation orientation);
    // Adds the reason and applies the lock in the orientation whatever the effective state did.
    void enableLockOverrideForReasonForceOrientation(const std::string& reason,
                                                     TKInterfaceOrientation orientation);

    // While an override holds rotation: unlocks the event server and locks
    // it again in the device's current non-flat orientation.
    void updateLockOverrideForCurrentDeviceOrientation();

    bool isUserLocked() const { return _userLockedOrientation != TKInterfaceOrientation::Unknown; }
    bool lockOverrideEnabled() const { return !_lockOverrideReasons.empty(); }
    bool isEffectivelyLocked() const { return lockOverrideEnabled() || isUserLocked(); }
    // What the event server was last told; Unknown while unlocked.
    TKInterfaceOrientation effectiveLockedOrientation() const;
    const std::set<std::string>& lockOverrideReasons() const { return _lockOverrideReasons; }
    // The orientation the user locked rotation to; Unknown while rotation is not locked.
    TKInterfaceOrientation userLockOrientation() const { return _userLockedOrientation; }
    // lock(orientation), or unlock() for Unknown.
    void setUserLockOrientation(TKInterfaceOrientation orientation);

    // "<KSOrientationLockManager: 0x...; effectivelyLocked: true; userLockedInterfaceOrientation: ...;
    //  overrideReasons: a,b>"
    std::string description() const override;

private:
    void _setOverrideReason(bool enabled, const std::string& reason, TKInterfaceOrientation orientation,
                            bool forced);
    void _updateLockStateWithOrientation(TKInterfaceOrientation orientation, bool forceUpdateHID,
                                         const std::function<void()>& changes);
    void _setupRunLoopObserverIfNecessaryForOrientation(TKInterfaceOrientation orientation, bool wasLocked);
    void _applyLockState(TKInterfaceOrientation orientation, bool wasLocked);

    TKInterfaceOrientation _userLockedOrientation = TKInterfaceOrientation::Unknown;
    TKInterfaceOrientation _previousLockedOrientation = TKInterfaceOrientation::Unknown;
    std::shared_ptr<RunLoopObserver> _pendingApplication;
    std::set<std::string> _lockOverrideReasons;
};
