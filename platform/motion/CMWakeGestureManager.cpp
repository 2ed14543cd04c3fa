/*
 * Passes simulated wake-gesture states to the one shared manager's delegate. The delegate and the
 * updating flag are guarded by the manager's mutex, and a state gets through only if the
 * capability, the manager, running updates and a live delegate are all there.
 */
#include "motion/CMWakeGestureManager.h"

#include "deviceinfo/DeviceInfo.h"
#include "foundation/SingletonRegistry.h"

bool CMWakeGestureManager::isWakeGestureAvailable() {
    // A capability answer that yields no boolean counts as not available.
    return DeviceInfo::capabilityAnswer("lift-to-wake").asBool().value_or(false);
}

std::shared_ptr<CMWakeGestureManager> CMWakeGestureManager::sharedManager() {
    return SharedInstance<CMWakeGestureManager>::get([] { return std::make_shared<CMWakeGestureManager>(); });
}

void CMWakeGestureManager::setDelegate(const std::shared_ptr<CMWakeGestureDelegate>& delegate) {
    std::lock_guard lock(_mutex);
    _delegate = delegate;
}

void CMWakeGestureManager::startWakeGestureUpdates() {
    std::lock_guard lock(_mutex);
    _updating = true;
}

void CMWakeGestureManager::stopWakeGestureUpdates() {
    std::lock_guard lock(_mutex);
    _updating = false;
}

bool CMWakeGestureManager::isUpdating() const {
    std::lock_guard lock(_mutex);
    return _updating;
}

bool CMWakeGestureManager::simulateWakeGestureState(std::int64_t state) {
    if (!isWakeGestureAvailable()) {
        return false;
    }
    // Does not create the manager: if nobody has asked for it, nobody can be listening.
    const auto manager = SharedInstance<CMWakeGestureManager>::ifExists();
    if (!manager) {
        return false;
    }
    std::shared_ptr<CMWakeGestureDelegate> delegate;
    {
        std::lock_guard lock(manager->_mutex);
        if (!manager->_updating) {
            return false;
        }
        // Taken as a strong reference under the lock, then called after unlocking, so the delegate
        // may call stopWakeGestureUpdates or isUpdating from its callback without blocking on the
        // same mutex.
        delegate = manager->_delegate.lock();
    }
    if (!delegate) {
        return false;
    }
    delegate->wakeGestureManagerDidUpdateWakeGesture(*manager, state);
    return true;
}
