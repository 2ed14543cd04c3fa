/*
 * Turns notification posts and presentations into sound and screen wake-ups, and repeats them on
 * timers while the device stays UI-locked. A post passes a decision built from the lock state, the
 * destinations and the suppression check; if it alerts, it alerts at once and may schedule
 * re-alerts. One request at a time owns the re-alert timers: the request and its timer set are
 * filled together and emptied together by killRealerts, which the observers set up in the factory
 * also reach. Each timer that fires checks the lock state again before it alerts.
 */
#include "notifications/KSNCAlertingController.h"

#include "banners/KSBulletinAlertSuppression.h"
#include "base/KSFeatureNotifications.h"
#include "lock/KSLockScreenManager.h"
#include "notifications/KSNCScreenController.h"
#include "notifications/KSNCSoundController.h"
#include "notifications/KSNotificationCenterController.h"

#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "kestrineui/KSUINotificationNames.h"
#include "power/PersistentTimer.h"
#include "usernotifications/NCNotificationDestination.h"
#include "usernotifications/NCNotificationDispatcher.h"

#include <fmt/format.h>

#include <algorithm>

// The observers need a weak pointer to the controller and the scheduling calls sharedFromThis, so
// the object has to be owned by a shared_ptr; this factory sees to both.
std::shared_ptr<KSNCAlertingController>
KSNCAlertingController::withSoundControllerScreenControllerLockScreenManagerNotificationCenterController(
    std::shared_ptr<KSNCSoundController> soundController, std::shared_ptr<KSNCScreenController> screenController,
    std::weak_ptr<KSLockScreenManager> lockScreenManager,
    std::shared_ptr<KSNotificationCenterController> notificationCenterController) {
    auto controller = std::make_shared<KSNCAlertingController>();
    controller->_soundController = std::move(soundController);
    controller->_screenController = std::move(screenController);
    controller->_lockScreenManager = std::move(lockScreenManager);
    // The member is weak although the parameter is shared, so this controller does not prolong the
    // notification centre controller's life, and its users must lock it first.
    controller->_notificationCenterController = std::move(notificationCenterController);

    auto center = NotificationCenter::defaultCenter();
    // The handlers capture this weak pointer, not the controller, so a subscription cannot keep it
    // alive and a notification that comes after its end does nothing.
    std::weak_ptr<KSNCAlertingController> weak = controller;
    auto observe = [&](std::string_view name, void (KSNCAlertingController::*handler)()) {
        center->addObserver(controller, std::string(name), nullptr, [weak, handler](const Notification&) {
            if (auto strong = weak.lock()) {
                ((*strong).*handler)();
            }
        });
    };
    // A button press, the ringer switch or a volume change ends the re-alerts.
    for (auto name : {std::string_view("KSRingerChangedNotification"), KSLockButtonPressedNotification,
                      KSMenuButtonPressedNotification, KSVolumeChangedNotification}) {
        observe(name, &KSNCAlertingController::killRealerts);
    }
    // Unlike the other names, this one does not end the re-alerts outright: the handler first
    // looks whether the UI is still locked.
    observe(KSAggregateLockStateDidChangeNotification, &KSNCAlertingController::_lockStateChanged);
    observe(KSNotificationCenterControllerDidPresentNotification, &KSNCAlertingController::killRealerts);
    return controller;
}

void KSNCAlertingController::alertOnPostForNotificationRequestForRequestDestinations(
    const NCNotificationRequestRef& request, const std::set<std::string>& destinations) {
    if (!request) {
        return;
    }
    const auto lockScreenManager = _lockScreenManager.lock();
    const bool uiLocked = lockScreenManager && lockScreenManager->isUILocked();
    const bool activeAlertDestinations = _activeAlertDestinationsInRequestDestinations(destinations);
    // Reads the request's own destinations, while the banner check above reads the set passed in
    // by the caller; the two may differ.
    const bool sentToNotificationCenter =
        request->requestDestinations().contains(NCNotificationDestinationNotificationCenter);
    const auto notificationCenterController = _notificationCenterController.lock();
    const bool notificationCenterVisible =
        notificationCenterController && notificationCenterController->isVisible();
    const bool shouldSuppressAlert = ks_shouldSuppressAlert(*request);
    // UI-locked alerts whatever the other flags say. Unlocked, a banner in the destinations or a
    // suppressed request keeps it quiet, unless the request also goes to the notification centre
    // and that is on screen. For example uiLocked=0, activeAlertDestinations=1,
    // shouldSuppressAlert=0 gives no alert with the centre closed, and an alert with it open if
    // the request is sent there.
    const bool alerts = uiLocked || !(activeAlertDestinations || shouldSuppressAlert) ||
                        (sentToNotificationCenter && notificationCenterVisible);
    NCLogDispatch().log("%{public}@ on post for request %{public}@. uiLocked=%d activeAlertDestinations=%d "
                        "shouldSuppressAlert=%d",
                        alerts ? "Alerting" : "Not alerting", NCLogDigest(request->notificationIdentifier()), uiLocked,
                        activeAlertDestinations, shouldSuppressAlert);
    if (alerts) {
        _alertNowForNotificationRequest(request);
        // An alert made while unlocked gets no re-alerts, since the scheduling checks the lock
        // state itself.
        _scheduleRealertsForNotificationRequest(request);
    }
}

// Alerts once, with neither the checks made on post nor any re-alerts; the caller has already
// decided that the request is being shown.
void KSNCAlertingController::alertOnPresentationForNotificationRequest(const NCNotificationRequestRef& request) {
    if (!request) {
        return;
    }
    NCLogDispatch().log("Alerting on presentation for request %{public}@",
                        NCLogDigest(request->notificationIdentifier()));
    _alertNowForNotificationRequest(request);
}

void KSNCAlertingController::killAlertsForNotificationRequest(const NCNotificationRequestRef& request) {
    if (_soundController) {
        _soundController->stopSoundForNotificationRequest(request);
    }
    // Ends the timers only if they belong to this request; another request's re-alerts go on.
    _killRealertsForNotificationRequest(request);
}

void KSNCAlertingController::resetAutomaticLockStateForNotificationRequest(const NCNotificationRequestRef& request) {
    if (_screenController) {
        _screenController->resetAutomaticLockStateForNotificationRequest(request);
    }
}

void KSNCAlertingController::killRealerts() {
    // Timers are added only after the active request is set, so no active request means there are
    // no timers to stop.
    if (!_activeRequestWithRealerts) {
        return;
    }
    NCLogDispatch().log("Killing realerts for request %{public}@",
                        NCLogDigest(_activeRequestWithRealerts->notificationIdentifier()));
    // Invalidate first: dropping the set's references is not what stops a timer that the run loop
    // has been given.
    for (const auto& timer : _realertTimers) {
        timer->invalidate();
    }
    _realertTimers.clear();
    _activeRequestWithRealerts = nullptr;
}

void KSNCAlertingController::_alertNowForNotificationRequest(const NCNotificationRequestRef& request) {
    if (_soundController) {
        _soundController->playSoundIfPossibleForNotificationRequest(request);
    }
    if (_screenController) {
        _screenController->turnOnScreenIfPossibleForNotificationRequest(request);
    }
}

bool KSNCAlertingController::_activeAlertDestinationsInRequestDestinations(const std::set<std::string>& destinations) {
    return destinations.contains(NCNotificationDestinationBanner) ||
           destinations.contains(NCNotificationDestinationCorvid);
}

// A lock screen manager that is gone counts as not locked, so nothing re-alerts without one.
bool KSNCAlertingController::_shouldRealert() const {
    const auto lockScreenManager = _lockScreenManager.lock();
    return lockScreenManager && lockScreenManager->isUILocked() && !lockScreenManager->isInLostMode();
}

void KSNCAlertingController::_scheduleRealertsForNotificationRequest(const NCNotificationRequestRef& request) {
    // These returns come before killRealerts, so a request without re-alerts leaves the timers of
    // an earlier request running.
    if (!request || request->options().realertCount == 0 || !_shouldRealert()) {
        return;
    }
    // Must come before the assignment below, because killRealerts also clears the active request.
    // It keeps the timers of two requests from mixing.
    killRealerts();
    _activeRequestWithRealerts = request;
    std::weak_ptr<KSNCAlertingController> weak = sharedFromThis<KSNCAlertingController>();
    // All timers are made up front rather than chained: a re-alert count of 3 gives dates 120, 240
    // and 360 s from now.
    for (unsigned i = 1; i <= request->options().realertCount; ++i) {
        // Each counted from now; a timer that fires removes itself.
        auto timer = std::make_shared<PersistentTimer>(
            Date::now().dateByAddingTimeInterval(i * kRealertInterval),
            fmt::format("com.orvane.kestrine.alertingcontroller.realert-{}", i),
            PersistentTimer::Options{.wakesSystem = true, .userVisible = true, .minimumEarlyFireProportion = 1.0},
            [weak](PersistentTimer& fired) {
                if (auto strong = weak.lock()) {
                    // The callback gets a plain reference, so the owning pointer is found by
                    // address. A timer already taken out of the set finds nothing and does not
                    // alert.
                    auto found = std::find_if(strong->_realertTimers.begin(), strong->_realertTimers.end(),
                                              [&](const auto& timer) { return timer.get() == &fired; });
                    if (found != strong->_realertTimers.end()) {
                        strong->_realertTimerFired(*found);
                    }
                }
            });
        timer->scheduleInRunLoop(RunLoop::main());
        _realertTimers.insert(timer);
    }
}

void KSNCAlertingController::_realertTimerFired(const std::shared_ptr<PersistentTimer>& timer) {
    // The argument refers to the element inside the set, which the erase below destroys. This copy
    // keeps the key valid, and the timer alive while its own callback is still running.
    auto keep = timer;
    // The state may have changed since scheduling, for example to lost mode. The timer is then
    // used up silently, and the later ones check again for themselves.
    if (_shouldRealert() && _activeRequestWithRealerts) {
        _alertNowForNotificationRequest(_activeRequestWithRealerts);
    }
    // After the last timer is erased the active request stays set until the next killRealerts.
    _realertTimers.erase(keep);
}

void KSNCAlertingController::_killRealertsForNotificationRequest(const NCNotificationRequestRef& request) {
    // Compared by identifier, not by pointer, so another request object for the same notification
    // ends the re-alerts too.
    if (request && _activeRequestWithRealerts &&
        _activeRequestWithRealerts->notificationIdentifier() == request->notificationIdentifier()) {
        killRealerts();
    }
}

void KSNCAlertingController::_lockStateChanged() {
    const auto lockScreenManager = _lockScreenManager.lock();
    if (!(lockScreenManager && lockScreenManager->isUILocked())) {
        killRealerts();
    }
}
