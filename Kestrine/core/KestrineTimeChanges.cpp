#include "base/KSShellServices.h"
#include "core/Kestrine.h"

#include "base/KSLog.h"
#include "base/KSNotifications.h"
#include "statusbar/KSMainStatusBarStateProvider.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include "dispatch/DelayedMessages.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SystemNotificationCenter.h"
#include "foundation/TimeZone.h"

namespace {

constexpr std::string_view kSignificantTimeChangeReceivedMessage = "_significantTimeChangeNotificationReceived";
// Platform time changes come in bursts (clock, then zone); they are gathered
// for this long into one re-arm and one notification.
constexpr TimeInterval kSignificantTimeChangeCoalescingDelay = 0.1;
// The midnight timer fires this many seconds into the new day, so that every
// clock asked then is sure to read the new date.
constexpr int kSecondsPastMidnight = 5;
// After a wake, a midnight timer due within this margin fires at once.
constexpr TimeInterval kMidnightWakeMargin = 5;
constexpr TimeInterval kMidnightInThePastFallback = 60;

std::shared_ptr<RunLoopTimer> scheduledOneShotTimer(Date fireDate, const std::weak_ptr<Kestrine>& weakSelf,
                                                    void (Kestrine::*action)()) {
    auto timer = RunLoopTimer::withFireDate(fireDate, 0, false, [weakSelf, action](RunLoopTimer&) {
        if (const auto self = weakSelf.lock()) {
            ((*self).*action)();
        }
    });
    RunLoop::main().addTimerForMode(timer, RunLoopMode::Default);
    return timer;
}

} // namespace

void Kestrine::significantTimeChange() {
    if (!_hasFinishedLaunching) {
        return;
    }
    WKSystemApp::significantTimeChange();
    if (const auto provider = KSShellServices::current().mainStatusBarStateProviderIfExists()) {
        provider->setTimeCloaked(false);
    }
    auto& delayed = RunLoop::main().delayedMessages();
    delayed.cancelPreviousPerformRequests(this, kSignificantTimeChangeReceivedMessage, Value());
    const std::weak_ptr<Kestrine> weakSelf = sharedFromThis<Kestrine>();
    delayed.performAfterDelay(this, std::string(kSignificantTimeChangeReceivedMessage), Value(),
                              kSignificantTimeChangeCoalescingDelay, [weakSelf] {
                                  if (const auto self = weakSelf.lock()) {
                                      self->_significantTimeChangeNotificationReceived();
                                  }
                              });
}

void Kestrine::_significantTimeDidChange(bool post) {
    setupMidnightTimer();
    setUpDaylightSavingsTimer();
    if (post) {
        NotificationCenter::defaultCenter()->post(std::string(KSSignificantTimeChangedNotification));
    }
}

void Kestrine::setupMidnightTimer() {
    const Calendar calendar = Calendar::currentCalendar();
    const Date now = Date::now();
    std::optional<Date> fireDate;
    if (const auto tomorrow = calendar.dateByAddingComponentsToDate(DateComponents{.day = 1}, now)) {
        DateComponents components = calendar.componentsFromDate(*tomorrow);
        components.hour = 0;
        components.minute = 0;
        components.second = kSecondsPastMidnight;
        components.weekday.reset();
        fireDate = calendar.dateFromComponents(components);
    }
    if (!fireDate || *fireDate <= now) {
        const Date reported = fireDate.value_or(now);
        KSLogCommon().error("BUG: Midnight timer was in the past: %{public}@ (%f)", reported.description(),
                            reported.timeIntervalSinceDate(now));
        fireDate = now.dateByAddingTimeInterval(kMidnightInThePastFallback);
    }
    const std::weak_ptr<Kestrine> weakSelf = sharedFromThis<Kestrine>();
    if (_midnightTimer) {
        _midnightTimer->invalidate();
    } else {
        NotificationCenter::defaultCenter()->addObserver(weakSelf, std::string(KSWorkspaceDidWakeFromSleepNotification),
                                                         nullptr, [weakSelf](const Notification&) {
                                                             if (const auto self = weakSelf.lock()) {
                                                                 self->_adjustSignificantTimersAfterSleep();
                                                             }
                                                         });
    }
    _midnightFireDate = *fireDate;
    _midnightTimer = scheduledOneShotTimer(*fireDate, weakSelf, &Kestrine::_midnightPassed);
}

void Kestrine::_midnightPassed() { postKestrineSignificantTimeChangedNotificationWithLogMessage("Midnight Passed"); }

void Kestrine::setUpDaylightSavingsTimer() {
    const Date now = Date::now();
    const auto transition = TimeZone::systemTimeZone().nextDaylightSavingTimeTransitionAfterDate(now);
    KSLogCommon().info("Next DST Transition: %{public}@",
                       transition ? transition->description() : std::string("(none provided)"));
    std::shared_ptr<RunLoopTimer> timer;
    if (transition && *transition > now) {
        timer = scheduledOneShotTimer(*transition, sharedFromThis<Kestrine>(), &Kestrine::_daylightSavingsTimeChanged);
    }
    setDaylightSavingsTimer(std::move(timer));
}

void Kestrine::setDaylightSavingsTimer(std::shared_ptr<RunLoopTimer> timer) {
    if (_daylightSavingsTimer && _daylightSavingsTimer != timer) {
        _daylightSavingsTimer->invalidate();
    }
    _daylightSavingsTimer = std::move(timer);
}

void Kestrine::_daylightSavingsTimeChanged() {
    postKestrineSignificantTimeChangedNotificationWithLogMessage("Daylight Savings Time Change");
}

void Kestrine::_adjustSignificantTimersAfterSleep() {
    _adjustMidnightTimerAfterSleep();
    _adjustDaylightSavingsTimerAfterSleep();
}

void Kestrine::_adjustMidnightTimerAfterSleep() {
    if (!_midnightTimer) {
        return;
    }
    if (_midnightTimer->isValid() && _midnightFireDate < Date::now().dateByAddingTimeInterval(kMidnightWakeMargin)) {
        _midnightTimer->invalidate();
        _midnightPassed();
        return;
    }
    setupMidnightTimer();
}

void Kestrine::_adjustDaylightSavingsTimerAfterSleep() {
    if (!_daylightSavingsTimer) {
        return;
    }
    if (_daylightSavingsTimer->isValid() && _daylightSavingsTimer->fireDate() < Date::now()) {
        _daylightSavingsTimer->invalidate();
        _daylightSavingsTimeChanged();
        return;
    }
    setUpDaylightSavingsTimer();
}

void Kestrine::postKestrineSignificantTimeChangedNotificationWithLogMessage(const std::string& logMessage) {
    KSLogCommon().info("Posting SignificantTimeChangeNotification with message: %{public}@", logMessage);
    SystemNotificationCenter::sharedInstance()->post(KSSystemSignificantTimeChangeNotification);
    Value::Dictionary info;
    info.emplace(std::string(KSSignificantTimeChangeWasMidnight), Value(true));
    NotificationCenter::defaultCenter()->post(std::string(KSSignificantTimeChangedNotification), nullptr,
                                              Value(std::move(info)));
}
