/*
 * Keeps one shared orientation with an expiry time on the media clock, where Unknown means not
 * locked. Reading compares the expiry with the clock but leaves the state alone, so an expired
 * lock remains until it is replaced or unlocked.
 */
#include "base/KSSystemGestureOrientationLock.h"

#include "base/KSShellServices.h"
#include "base/KSWindowHost.h"

#include "foundation/Clock.h"
#include "foundation/Object.h"
#include "foundation/SingletonRegistry.h"

namespace {

constexpr double kOrientationHold = 3.0;

struct KSSystemGestureOrientationLockState final : Object {
    TKInterfaceOrientation orientation = TKInterfaceOrientation::Unknown;
    double expiry = 0;
};

KSSystemGestureOrientationLockState& lockState() {
    return *SharedInstance<KSSystemGestureOrientationLockState>::get(
        [] { return std::make_shared<KSSystemGestureOrientationLockState>(); });
}

double now() {
    return Clock::current().mediaTime();
}

} // namespace

TKInterfaceOrientation KSSystemGestureInterfaceOrientation() {
    const KSSystemGestureOrientationLockState& state = lockState();
    if (state.orientation != TKInterfaceOrientation::Unknown && state.expiry > now()) {
        return state.orientation;
    }
    // Without a window host the answer is portrait.
    const std::shared_ptr<KSWindowHost>& host = KSShellServices::current().base().windowHost();
    return host ? host->activeInterfaceOrientation() : TKInterfaceOrientation::Portrait;
}

void KSSystemGestureLockOrientation(TKInterfaceOrientation orientation) {
    // An expired lock blocks this too, so a gesture that never unlocked keeps its orientation in
    // place.
    if (!KSSystemGestureIsOrientationLocked()) {
        KSSystemGestureSetLockedOrientation(orientation);
    }
}

void KSSystemGestureSetLockedOrientation(TKInterfaceOrientation orientation) {
    // Unknown is ignored here; clearing goes through KSSystemGestureUnlockOrientation.
    if (orientation != TKInterfaceOrientation::Unknown) {
        lockState().orientation = orientation;
        lockState().expiry = now() + kOrientationHold;
    }
}

void KSSystemGestureRefreshOrientationLock() {
    // Revives an expired hold as well: locked at 10 s and lapsed at 13 s, a refresh at 15 s makes
    // it count until 18 s.
    if (KSSystemGestureIsOrientationLocked()) {
        lockState().expiry = now() + kOrientationHold;
    }
}

void KSSystemGestureUnlockOrientation() {
    lockState().orientation = TKInterfaceOrientation::Unknown;
    lockState().expiry = 0;
}

bool KSSystemGestureIsOrientationLocked() {
    return lockState().orientation != TKInterfaceOrientation::Unknown;
}
