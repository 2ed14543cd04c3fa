#include "lock/KSLiftToWakeController.h"

#include "base/KSDefaults.h"
#include "base/KSLog.h"

#include "deviceinfo/DeviceInfo.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "kestrinefoundation/KSIdleTimerDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"

std::shared_ptr<KSLiftToWakeController> KSLiftToWakeController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSLiftToWakeController>::get(
        [] { return withIdleTimerDefaults(KSDefaults::localDefaults()->idleTimerDefaults()); });
}

std::shared_ptr<KSLiftToWakeController>
KSLiftToWakeController::withIdleTimerDefaults(std::shared_ptr<KSIdleTimerDefaults> defaults) {
    std::shared_ptr<KSLiftToWakeController> controller(new KSLiftToWakeController(std::move(defaults)));
    const std::weak_ptr<KSLiftToWakeController> weakController = controller;
    controller->_defaultsObservation = controller->_idleTimerDefaults->observeDefaultOnQueueWithBlock(
        "supportLiftToWake", DispatchQueue::main(), [weakController] {
            if (const auto strong = weakController.lock()) {
                strong->_reconsiderEnablement();
            }
        });
    controller->_reconsiderEnablement();
    return controller;
}

KSLiftToWakeController::~KSLiftToWakeController() {
    if (_defaultsObservation) {
        _defaultsObservation->invalidate();
    }
}

bool KSLiftToWakeController::isWakeGestureAvailable() {
    return DeviceInfo::capabilityAnswer("lift-to-wake").asBool().value_or(false);
}

void KSLiftToWakeController::addObserver(const std::shared_ptr<KSLiftToWakeObserver>& observer) {
    KS_ASSERT_MAIN_THREAD();
    if (observer) {
        _observers.add(observer);
    }
}

void KSLiftToWakeController::removeObserver(const KSLiftToWakeObserver* observer) {
    _observers.remove(observer);
}

void KSLiftToWakeController::_reconsiderEnablement() {
    KS_ASSERT_MAIN_THREAD();
    const bool available = isWakeGestureAvailable();
    const bool preference = _idleTimerDefaults->supportLiftToWake();
    const bool enabled = available && preference;
    if (enabled == _isEnabled) {
        return;
    }
    _isEnabled = enabled;
    KSLogLiftToWake().info("Lift to wake enablement changed to: %{public}@ (Available: %{public}@, UserPref: %{public}@)",
                           enabled ? "YES" : "NO", available ? "YES" : "NO", preference ? "YES" : "NO");
    _observers.enumerate([&](KSLiftToWakeObserver& observer) { observer.liftToWakeControllerEnablementDidChange(*this); });
}
