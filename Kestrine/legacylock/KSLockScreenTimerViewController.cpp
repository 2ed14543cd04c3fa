/*
 * Drives the countdown line from the clock's pending notification requests. Change notices and the
 * first query both end in _pendingNotificationRequestsDidChange, which picks a request, stores its
 * trigger date and starts or stops a repeating timer. Each tick refreshes the text and, once the
 * date has passed, clears the date and stops the timer. The callbacks hold the controller weakly
 * and do their work on the main queue.
 */
#include "legacylock/KSLockScreenTimerViewController.h"

#include "base/KSShellServices.h"
#include "legacylock/KSLockScreenTimerView.h"
#include "notifications/KSClockNotificationManager.h"

#include "clockservices/ClockTimerManager.h"
#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/NotificationCenter.h"

namespace {

// The requests a change notice carries (none when it carries no list).
std::vector<UserNotificationRequestRef> requestsOfNotice(const Value& userInfo) {
    std::vector<UserNotificationRequestRef> requests;
    const Value& list = userInfo[KSClockNotificationRequestssKey];
    // A missing or differently typed list gives an empty result, which the caller treats as no
    // countdown.
    if (list.type() != Value::Type::Array) {
        return requests;
    }
    for (const auto& item : list.arrayValue()) {
        if (auto request = item.objectValueAs<UserNotificationRequest>()) {
            requests.push_back(std::move(request));
        }
    }
    return requests;
}

} // namespace

std::shared_ptr<KSLockScreenTimerViewController> KSLockScreenTimerViewController::make() {
    auto controller = std::make_shared<KSLockScreenTimerViewController>();
    const std::weak_ptr<KSLockScreenTimerViewController> weakController = controller;
    // The subscription is made before the query, so a change that comes while the query is under
    // way is still heard.
    controller->_clockToken = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSClockScheduledNotificationsDidChangeNotification), nullptr, DispatchQueue::main(),
        [weakController](const Notification& notification) {
            if (const auto strong = weakController.lock()) {
                strong->_pendingNotificationRequestsDidChange(requestsOfNotice(notification.userInfo()));
            }
        });
    KSShellServices::current()
        .notifications().clockNotificationManager()
        ->getPendingNotificationRequestsWithCompletionHandler(
            [weakController](const std::vector<UserNotificationRequestRef>& requests) {
                // The handler may run on another queue, so the work moves to the main one. The
                // requests are captured by value because the reference need not outlast the
                // handler.
                DispatchQueue::main()->async([weakController, requests] {
                    if (const auto strong = weakController.lock()) {
                        strong->_pendingNotificationRequestsDidChange(requests);
                    }
                });
            });
    return controller;
}

KSLockScreenTimerViewController::~KSLockScreenTimerViewController() {
    if (_clockToken) {
        NotificationCenter::defaultCenter()->removeObserver(_clockToken);
    }
    // The run loop was handed the timer too, so it is invalidated rather than merely released.
    if (_updateTimer) {
        _updateTimer->invalidate();
    }
}

void KSLockScreenTimerViewController::loadView() {
    setView(KSLockScreenTimerView::make());
}

std::shared_ptr<KSLockScreenTimerView> KSLockScreenTimerViewController::timerView() {
    // The cast relies on loadView, which sets a KSLockScreenTimerView.
    return std::static_pointer_cast<KSLockScreenTimerView>(view());
}

void KSLockScreenTimerViewController::setEnabled(bool enabled) {
    if (enabled == _enabled) {
        return;
    }
    // The flag is set first because _startTimer checks it.
    _enabled = enabled;
    if (enabled) {
        _startTimer();
    } else {
        _stopTimer();
    }
}

bool KSLockScreenTimerViewController::isTimerActive() const {
    return _updateTimer && _updateTimer->isValid();
}

void KSLockScreenTimerViewController::setEndDate(std::optional<Date> endDate) {
    // An unchanged date returns before timerView(), which would load the view. A new date does not
    // start the timer by itself.
    if (endDate == _endDate) {
        return;
    }
    _endDate = endDate;
    timerView()->setEndDate(endDate);
}

bool KSLockScreenTimerViewController::isEndDateValid() const {
    return _endDate && _endDate->timeIntervalSinceNow() > 0;
}

void KSLockScreenTimerViewController::_startTimer() {
    // A running timer is replaced without a stop message, so the delegate hears a restart as a
    // start alone.
    _stopTimerNotifyingDelegate(false);
    if (!_enabled || !isEndDateValid()) {
        return;
    }
    const std::weak_ptr<KSLockScreenTimerViewController> weakSelf =
        sharedFromThis<KSLockScreenTimerViewController>();
    _updateTimer = RunLoopTimer::withTimeInterval(kUpdateInterval, true, [weakSelf](RunLoopTimer&) {
        if (const auto self = weakSelf.lock()) {
            self->_updateTimerFired();
        }
    });
    RunLoop::main().addTimerForMode(_updateTimer, RunLoopMode::Common);
    // The text is set at once; otherwise it would stay stale until the first tick, a second later.
    _updateTimerLabelView();
    if (const auto delegate = this->delegate()) {
        delegate->timerControllerDidStartTimer(*this);
    }
    rebuildAppearance();
}

void KSLockScreenTimerViewController::_stopTimerNotifyingDelegate(bool notify) {
    // Without a timer there is nothing to stop, so repeated stops do not reach the delegate again.
    if (!_updateTimer) {
        return;
    }
    _updateTimer->invalidate();
    _updateTimer = nullptr;
    if (notify) {
        if (const auto delegate = this->delegate()) {
            delegate->timerControllerDidStopTimer(*this);
        }
    }
    rebuildAppearance();
}

void KSLockScreenTimerViewController::_updateTimerFired() {
    // The text is refreshed before the date is checked, so the last tick still shows its value. If
    // 0.4 seconds remain at one tick, the next finds about -0.6, shows it, then clears the date
    // and stops.
    _updateTimerLabelView();
    if (!isEndDateValid()) {
        setEndDate(std::nullopt);
        _stopTimer();
    }
}

void KSLockScreenTimerViewController::_updateTimerLabelView() {
    const auto view = timerView();
    view->updateTimerLabel();
    // A new string can change the width, so the view is fitted again after each update.
    view->sizeToFit();
}

void KSLockScreenTimerViewController::_pendingNotificationRequestsDidChange(
    const std::vector<UserNotificationRequestRef>& requests) {
    for (const auto& request : requests) {
        const auto timer = request->userInfo()[kClockTimerIdentifierKey].asString();
        // An empty identifier counts as none. If no request passes, the null below clears the date
        // and stops the timer.
        if (timer && !timer->empty()) {
            _scheduledTimerDidChange(request);
            return;
        }
    }
    _scheduledTimerDidChange(nullptr);
}

void KSLockScreenTimerViewController::_scheduledTimerDidChange(const UserNotificationRequestRef& request) {
    // The date is stored before _startTimer, which checks it. A request without a trigger date
    // clears it, and no timer starts.
    setEndDate(request ? request->triggerDate() : std::nullopt);
    if (request) {
        _startTimer();
    } else {
        _stopTimer();
    }
}
