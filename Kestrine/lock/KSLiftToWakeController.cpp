#include "lock/KSLiftToWakeController.h"

#include "workspace/KSBacklightChangeSource.h"
#include "backlight/KSBacklightController.h"
#include "base/KSDefaults.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "kestrinefoundation/KSIdleTimerDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "sillwork/SWDescriptionBuilder.h"

std::string KSLiftToWakeTransitionDescription(KSLiftToWakeTransition transition) {
    switch (transition) {
    case KSLiftToWakeTransitionSleepToWake: return "(sleep -> wake)";
    case KSLiftToWakeTransitionWakeToWake: return "(wake -> wake)";
    case KSLiftToWakeTransitionWakeToSleep: return "(wake -> sleep)";
    default: return "<unknown>";
    }
}

std::shared_ptr<KSLiftToWakeController> KSLiftToWakeController::create() {
    KS_ASSERT_MAIN_THREAD();
    return withBacklightControllerIdleTimerDefaults(
        KSShellServices::current().backlight().backlightControllerIfExists(),
        KSShellServices::current().base().localDefaults()->idleTimerDefaults());
}

std::shared_ptr<KSLiftToWakeController> KSLockServices::liftToWakeController() {
    return _made(_liftToWakeController, &KSLiftToWakeController::create);
}

std::shared_ptr<KSLiftToWakeController> KSLiftToWakeController::withBacklightControllerIdleTimerDefaults(
    const std::shared_ptr<KSBacklightController>& backlightController, std::shared_ptr<KSIdleTimerDefaults> defaults) {
    std::shared_ptr<KSLiftToWakeController> controller(new KSLiftToWakeController());
    const std::weak_ptr<KSLiftToWakeController> weakController = controller;
    NotificationCenter::defaultCenter()->addObserver(
        weakController, std::string(KSBacklightLevelChangedNotification), nullptr,
        [weakController](const Notification& notification) {
            if (const auto strong = weakController.lock()) {
                strong->handleBacklightLevelChanged(notification);
            }
        });
    controller->_screenOn = backlightController && backlightController->screenIsOn();
    controller->_idleTimerDefaults = std::move(defaults);
    controller->_observeDefaults();
    controller->_reconsiderEnablement();
    return controller;
}

KSLiftToWakeController::~KSLiftToWakeController() {
    if (_defaultsObservation) {
        _defaultsObservation->invalidate();
    }
    if (_wakeGestureManager) {
        _wakeGestureManager->stopWakeGestureUpdates();
    }
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void KSLiftToWakeController::setIdleTimerDefaults(std::shared_ptr<KSIdleTimerDefaults> defaults) {
    KS_ASSERT_MAIN_THREAD();
    _idleTimerDefaults = std::move(defaults);
    _observeDefaults();
    _reconsiderEnablement();
}

void KSLiftToWakeController::_observeDefaults() {
    if (_defaultsObservation) {
        _defaultsObservation->invalidate();
        _defaultsObservation.reset();
    }
    if (!_idleTimerDefaults) {
        return;
    }
    const std::weak_ptr<KSLiftToWakeController> weakSelf = sharedFromThis<KSLiftToWakeController>();
    _defaultsObservation = _idleTimerDefaults->observeDefaultOnQueueWithBlock(
        "supportLiftToWake", DispatchQueue::main(), [weakSelf] {
            if (const auto strong = weakSelf.lock()) {
                strong->_reconsiderEnablement();
            }
        });
}

void KSLiftToWakeController::addObserver(const std::shared_ptr<KSLiftToWakeObserver>& observer) {
    KS_ASSERT_MAIN_THREAD();
    if (!observer) {
        return;
    }
    _observers.add(observer);
    if (_isEnabled) {
        _startObservingIfNecessary();
    }
}

void KSLiftToWakeController::removeObserver(const KSLiftToWakeObserver* observer) {
    KS_ASSERT_MAIN_THREAD();
    _observers.remove(observer);
    if (_observers.count() == 0) {
        _stopObservingIfNecessary();
    }
}

void KSLiftToWakeController::_reconsiderEnablement() {
    KS_ASSERT_MAIN_THREAD();
    const bool available = CMWakeGestureManager::isWakeGestureAvailable();
    const bool preference = _idleTimerDefaults && _idleTimerDefaults->supportLiftToWake();
    const bool enabled = available && preference;
    if (enabled == _isEnabled) {
        return;
    }
    _isEnabled = enabled;
    KSLogLiftToWake().info("Lift to wake enablement changed to: %{public}@ (Available: %{public}@, UserPref: %{public}@)",
                           enabled ? "YES" : "NO", available ? "YES" : "NO", preference ? "YES" : "NO");
    _observers.enumerate([&](KSLiftToWakeObserver& observer) { observer.liftToWakeControllerEnablementDidChange(*this); });
    if (!_isEnabled) {
        _stopObservingIfNecessary();
    } else if (_observers.count() > 0) {
        _startObservingIfNecessary();
    }
}

void KSLiftToWakeController::handleBacklightLevelChanged(const Notification& notification) {
    const Value& userInfo = notification.userInfo();
    const double oldFactor = userInfo[std::string(KSBacklightOldFactorKey)].doubleValue();
    const double newFactor = userInfo[std::string(KSBacklightNewFactorKey)].doubleValue();
    const KSBacklightChangeSource source = userInfo[std::string(KSBacklightChangeSourceKey)].integerValue();
    KSLogLiftToWake().debug("KSLiftToWakeController: backlight changed: %@", userInfo);
    if (source == KSBacklightChangeSourceProx) {
        return;
    }
    if (oldFactor > 0.0 && newFactor <= 0.0) {
        if (_screenOn) {
            KSLogLiftToWake().debug("KSLiftToWakeController: screen turned off");
            _screenOn = false;
            _wakeGestureState = 0;
        }
    } else if (!_screenOn) {
        KSLogLiftToWake().debug("KSLiftToWakeController: screen turned on");
        _screenOn = true;
    }
}

void KSLiftToWakeController::_startObservingIfNecessary() {
    if (_observingWakeGestureManager || !_isEnabled || _observers.count() == 0) {
        return;
    }
    _wakeGestureState = 0;
    KSLogLiftToWake().info("KSLiftToWakeController: starting to observe wake gestures");
    _observingWakeGestureManager = true;
    _wakeGestureManager = CMWakeGestureManager::sharedManager();
    _wakeGestureManager->setDelegate(sharedFromThis<KSLiftToWakeController>());
    _wakeGestureManager->startWakeGestureUpdates();
}

void KSLiftToWakeController::_stopObservingIfNecessary() {
    if (!_observingWakeGestureManager) {
        return;
    }
    _observingWakeGestureManager = false;
    _wakeGestureManager->stopWakeGestureUpdates();
    _wakeGestureManager.reset();
    KSLogLiftToWake().info("KSLiftToWakeController: stopped observing wake gestures");
}

void KSLiftToWakeController::wakeGestureManagerDidUpdateWakeGesture(CMWakeGestureManager&, std::int64_t state) {
    const std::weak_ptr<KSLiftToWakeController> weakSelf = sharedFromThis<KSLiftToWakeController>();
    DispatchQueue::main()->async([weakSelf, state] {
        if (const auto strong = weakSelf.lock()) {
            strong->_handleWakeGestureState(state);
        }
    });
}

void KSLiftToWakeController::_handleWakeGestureState(std::int64_t state) {
    KSLogLiftToWake().info("KSLiftToWakeController: updated wake gesture state received:%d", state);
    const std::int64_t oldState = _wakeGestureState;
    _wakeGestureState = state;
    const auto isPutDown = [](std::int64_t value) {
        return value == CMWakeGestureManager::kStateSleep || value == CMWakeGestureManager::kStateSleepFaceDown;
    };
    if (isPutDown(state)) {
        if (!isPutDown(oldState) && _screenOn) {
            _sendTransitionToObservers(KSLiftToWakeTransitionWakeToSleep);
        } else {
            _ignoredTransition(KSLiftToWakeTransitionNone);
        }
    } else if (state == CMWakeGestureManager::kStateWake) {
        _sendTransitionToObservers(_screenOn ? KSLiftToWakeTransitionWakeToWake : KSLiftToWakeTransitionSleepToWake);
    } else {
        KSLogLiftToWake().info(
            "KSLiftToWakeController: wake gesture state not handled -- were we supposed to receive %d ?", state);
        _ignoredTransition(KSLiftToWakeTransitionNone);
    }
}

void KSLiftToWakeController::_ignoredTransition(KSLiftToWakeTransition transition) {
    KSLogLiftToWake().info("KSLiftToWakeController: intentionally ignored transition: %{public}@",
                           KSLiftToWakeTransitionDescription(transition));
}

void KSLiftToWakeController::_sendTransitionToObservers(KSLiftToWakeTransition transition) {
    KS_ASSERT_MAIN_THREAD();
    KSLogLiftToWake().info("KSLiftToWakeController: sending to observers: %@",
                           KSLiftToWakeTransitionDescription(transition));
    _observers.enumerate([&](KSLiftToWakeObserver& observer) {
        observer.liftToWakeControllerDidObserveTransition(*this, transition);
    });
}

std::string KSLiftToWakeController::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendIntegerWithName(static_cast<int>(_wakeGestureState), "wakeGestureState");
    builder.appendBoolWithName(_screenOn, "screenOn");
    builder.appendBoolWithName(_isEnabled, "enabled");
    builder.appendBoolWithName(_observingWakeGestureManager, "observingWakeGestureManager");
    builder.appendIntegerWithName(static_cast<std::int64_t>(_observers.count()), "observers");
    return builder.build();
}
