/*
 * Wakes an application in the background at a chosen date and limits how long each wake may hold
 * its process. Setting a date arms the wake timer; when it fires, a wake period starts, a launch
 * is requested and the application is told. The period holds one process assertion, dropped when
 * the suspend timer fires, the application exits or it starts activating. Timer and observer
 * blocks hold the schedule weakly, so none of them keeps it alive.
 */
#include "applications/KSApplicationWakeSchedule.h"

#include "applications/KSApplication.h"
#include "applications/KSLaunchIntent.h"
#include "base/KSShellServices.h"
#include "icons/KSModelsHost.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Clock.h"
#include "foundation/NotificationCenter.h"
#include "rearward/RWSProcessAssertion.h"
#include "sillwork/SWTimer.h"
#include "toolkit/TKRemoteApplication.h"

namespace {

constexpr std::int64_t kPeriodicWakeAssertionReason = 10003;
constexpr std::uint32_t kPeriodicWakeAssertionFlags = 7;

// Takes the pointer by reference so that the caller's member is cleared too; a null timer is left
// alone.
void cancel(std::shared_ptr<SWTimer>& timer) {
    if (timer) {
        timer->cancel();
        timer = nullptr;
    }
}

} // namespace

std::shared_ptr<KSApplicationWakeSchedule>
KSApplicationWakeSchedule::withApplication(const std::shared_ptr<KSApplication>& application) {
    auto schedule = std::make_shared<KSApplicationWakeSchedule>(application);
    // Observing is a separate step because it calls sharedFromThis(), which works only once
    // make_shared has returned an owner, not inside the constructor.
    schedule->_observeApplication();
    return schedule;
}

KSApplicationWakeSchedule::KSApplicationWakeSchedule(const std::shared_ptr<KSApplication>& application)
    : _application(application), _bundleIdentifier(application->bundleIdentifier()) {}

// The assertion is invalidated explicitly here, so a wake still in progress ends with the
// schedule.
KSApplicationWakeSchedule::~KSApplicationWakeSchedule() {
    NotificationCenter::defaultCenter()->removeObserver(this);
    cancel(_applicationWakeTimer);
    _dropPeriodicWakeProcessAssertion();
}

void KSApplicationWakeSchedule::_observeApplication() {
    const std::shared_ptr<KSApplication> application = _application.lock();
    const std::weak_ptr<KSApplicationWakeSchedule> weakSelf = sharedFromThis<KSApplicationWakeSchedule>();
    const auto center = NotificationCenter::defaultCenter();
    center->addObserver(weakSelf, std::string(KSApplicationDidExitNotification), application,
                        [weakSelf](const Notification&) {
                            if (const auto self = weakSelf.lock()) {
                                self->_dropPeriodicWakeProcessAssertion();
                                // Setting no date also cancels the pending wake timer, so an exit
                                // ends the planned wake as well as the current one.
                                self->setApplicationNextWakeDate(std::nullopt);
                            }
                        });
    // Coming to the front ends a wake's background run.
    center->addObserver(weakSelf, std::string(KSApplicationActivationStateDidChangeNotification), application,
                        [weakSelf](const Notification&) {
                            const auto self = weakSelf.lock();
                            const auto activated = self ? self->_application.lock() : nullptr;
                            // The notification covers changes of activation state in general;
                            // those that are not a move towards the front leave the wake period
                            // running.
                            if (activated && activated->lifecycle().isActivating()) {
                                self->_dropPeriodicWakeProcessAssertion();
                            }
                        });
}

// A date that has passed reads as none, though the member keeps it. That is why a fired wake needs
// no reset: 5 seconds after its date the difference is -5 and the result is empty. A date equal to
// now still counts.
std::optional<Date> KSApplicationWakeSchedule::applicationNextWakeDate() const {
    if (_nextApplicationWakeDate && _nextApplicationWakeDate->timeIntervalSinceDate(Clock::current().now()) < 0) {
        return std::nullopt;
    }
    return _nextApplicationWakeDate;
}

void KSApplicationWakeSchedule::setApplicationNextWakeDate(std::optional<Date> date) {
    // A past date is treated as no date, so it cancels the current wake instead of firing at once.
    if (date && date->timeIntervalSinceDate(Clock::current().now()) < 0) {
        date.reset();
    }
    _nextApplicationWakeDate = date;
    _updateApplicationWakeTimers();
}

void KSApplicationWakeSchedule::invalidate() {
    // While this is set, new dates are still stored but _updateApplicationWakeTimers() arms
    // nothing for them. A wake period already under way is not ended here.
    _invalidated = true;
    cancel(_applicationWakeTimer);
}

void KSApplicationWakeSchedule::_updateApplicationWakeTimers() {
    // Cancelling comes before the checks, so an early return leaves no timer armed for an old
    // date.
    cancel(_applicationWakeTimer);
    const std::shared_ptr<KSApplication> application = _application.lock();
    if (!_nextApplicationWakeDate || _invalidated || !application || application->isUninstalled()) {
        return;
    }
    const std::weak_ptr<KSApplicationWakeSchedule> weakSelf = sharedFromThis<KSApplicationWakeSchedule>();
    _applicationWakeTimer = std::make_shared<SWTimer>(_bundleIdentifier);
    _applicationWakeTimer->scheduleWithFireIntervalQueueHandler(
        _nextApplicationWakeDate->timeIntervalSinceDate(Clock::current().now()), DispatchQueue::main(),
        [weakSelf](SWTimer&) {
            if (const auto self = weakSelf.lock()) {
                self->_wakeTimerFired();
            }
        });
}

void KSApplicationWakeSchedule::_wakeTimerFired() {
    // The timer has already fired, so it is let go without being cancelled.
    _applicationWakeTimer = nullptr;
    // The wake period starts before the launch request. If the application is not running at this
    // point, no assertion is taken for it.
    resumeForPeriodicWakeWithReason(kWakeTimerReason);
    const std::shared_ptr<KSApplication> application = _application.lock();
    if (!application) {
        return;
    }
    if (const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost()) {
        host->launchIfNotRunning(
            {.bundleIdentifier = application->bundleIdentifier(), .source = KSLaunchSource::Background, .background = true});
    }
    application->remoteApplication()->applicationWakeTimerFired();
}

// A repeated wake prolongs the current period: the suspend timer starts over with the full
// duration, while an assertion already held is kept along with its first reason.
void KSApplicationWakeSchedule::resumeForPeriodicWakeWithReason(std::string_view reason) {
    cancel(_periodicWakeSuspendTimer);
    const std::shared_ptr<KSApplication> application = _application.lock();
    if (application && application->isRunning() && !_periodicWakeProcessAssertion) {
        _periodicWakeProcessAssertion = std::make_shared<RWSProcessAssertion>(
            _bundleIdentifier, kPeriodicWakeAssertionFlags, kPeriodicWakeAssertionReason, std::string(reason), nullptr);
    }
    const std::weak_ptr<KSApplicationWakeSchedule> weakSelf = sharedFromThis<KSApplicationWakeSchedule>();
    _periodicWakeSuspendTimer = std::make_shared<SWTimer>("KSApplicationPeriodicWakeSuspend");
    // Armed even when no assertion was taken; the handler then finds nothing to drop and returns.
    _periodicWakeSuspendTimer->scheduleWithFireIntervalQueueHandler(kPeriodicWakeDuration, DispatchQueue::main(),
                                                                    [weakSelf](SWTimer&) {
                                                                        if (const auto self = weakSelf.lock()) {
                                                                            self->_dropPeriodicWakeProcessAssertion();
                                                                        }
                                                                    });
}

// Reached from the suspend timer, an exit, an activation and the destructor, in no fixed order.
// The null check lets whichever comes first end the period and makes the later calls do nothing.
void KSApplicationWakeSchedule::_dropPeriodicWakeProcessAssertion() {
    if (!_periodicWakeProcessAssertion) {
        return;
    }
    _periodicWakeProcessAssertion->invalidate();
    _periodicWakeProcessAssertion = nullptr;
    cancel(_periodicWakeSuspendTimer);
}
