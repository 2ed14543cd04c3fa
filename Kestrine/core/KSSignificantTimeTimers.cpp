#include "core/KSSignificantTimeTimers.h"

#include "base/KSLog.h"
#include "base/KSNotifications.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/Calendar.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SystemNotificationCenter.h"
#include "foundation/TimeZone.h"

#include <optional>
#include <string_view>

namespace {

// The midnight timer fires this many seconds into the new day, so that every
// clock asked then is sure to read the new date.
constexpr int kSecondsPastMidnight = 5;
// After a wake, a midnight timer due within this margin fires at once.
constexpr TimeInterval kMidnightWakeMargin = 5;
constexpr TimeInterval kMidnightInThePastFallback = 60;

constexpr std::string_view kMidnightPassed = "Midnight Passed";
constexpr std::string_view kDaylightSavingsTimeChange = "Daylight Savings Time Change";

// Announces `logMessage`'s change when it fires, while `owner` lives.
std::shared_ptr<RunLoopTimer> scheduledOneShotTimer(Date fireDate, const std::weak_ptr<KSSignificantTimeTimers>& owner,
                                                    std::string_view logMessage) {
    auto timer = RunLoopTimer::withFireDate(fireDate, 0, false, [owner, logMessage](RunLoopTimer&) {
        if (owner.lock()) {
            KSSignificantTimeTimers::postSignificantTimeChangedNotificationWithLogMessage(std::string(logMessage));
        }
    });
    RunLoop::main().addTimerForMode(timer, RunLoopMode::Default);
    return timer;
}

} // namespace

void KSSignificantTimeTimers::significantTimeDidChange(bool post) {
    setupMidnightTimer();
    setUpDaylightSavingsTimer();
    if (post) {
        NotificationCenter::defaultCenter()->post(std::string(KSSignificantTimeChangedNotification));
    }
}

void KSSignificantTimeTimers::setupMidnightTimer() {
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
    const std::weak_ptr<KSSignificantTimeTimers> weakSelf = sharedFromThis<KSSignificantTimeTimers>();
    if (_midnightTimer) {
        _midnightTimer->invalidate();
    } else {
        NotificationCenter::defaultCenter()->addObserver(weakSelf, std::string(KSWorkspaceDidWakeFromSleepNotification),
                                                         nullptr, [weakSelf](const Notification&) {
                                                             if (const auto self = weakSelf.lock()) {
                                                                 self->adjustTimersAfterSleep();
                                                             }
                                                         });
    }
    _midnightFireDate = *fireDate;
    _midnightTimer = scheduledOneShotTimer(*fireDate, weakSelf, kMidnightPassed);
}

void KSSignificantTimeTimers::setUpDaylightSavingsTimer() {
    const Date now = Date::now();
    const auto transition = TimeZone::systemTimeZone().nextDaylightSavingTimeTransitionAfterDate(now);
    KSLogCommon().info("Next DST Transition: %{public}@",
                       transition ? transition->description() : std::string("(none provided)"));
    std::shared_ptr<RunLoopTimer> timer;
    if (transition && *transition > now) {
        timer = scheduledOneShotTimer(*transition, sharedFromThis<KSSignificantTimeTimers>(), kDaylightSavingsTimeChange);
    }
    setDaylightSavingsTimer(std::move(timer));
}

void KSSignificantTimeTimers::setDaylightSavingsTimer(std::shared_ptr<RunLoopTimer> timer) {
    if (_daylightSavingsTimer && _daylightSavingsTimer != timer) {
        _daylightSavingsTimer->invalidate();
    }
    _daylightSavingsTimer = std::move(timer);
}

void KSSignificantTimeTimers::adjustTimersAfterSleep() {
    adjustMidnightTimerAfterSleep();
    adjustDaylightSavingsTimerAfterSleep();
}

void KSSignificantTimeTimers::adjustMidnightTimerAfterSleep() {
    if (!_midnightTimer) {
        return;
    }
    if (_midnightTimer->isValid() && _midnightFireDate < Date::now().dateByAddingTimeInterval(kMidnightWakeMargin)) {
        _midnightTimer->invalidate();
        postSignificantTimeChangedNotificationWithLogMessage(std::string(kMidnightPassed));
        return;
    }
    setupMidnightTimer();
}

void KSSignificantTimeTimers::adjustDaylightSavingsTimerAfterSleep() {
    if (!_daylightSavingsTimer) {
        return;
    }
    if (_daylightSavingsTimer->isValid() && _daylightSavingsTimer->fireDate() < Date::now()) {
        _daylightSavingsTimer->invalidate();
        postSignificantTimeChangedNotificationWithLogMessage(std::string(kDaylightSavingsTimeChange));
        return;
    }
    setUpDaylightSavingsTimer();
}

void KSSignificantTimeTimers::postSignificantTimeChangedNotificationWithLogMessage(const std::string& logMessage) {
    KSLogCommon().info("Posting SignificantTimeChangeNotification with message: %{public}@", logMessage);
    SystemNotificationCenter::sharedInstance()->post(KSSystemSignificantTimeChangeNotification);
    Value::Dictionary info;
    info.emplace(std::string(KSSignificantTimeChangeWasMidnight), Value(true));
    NotificationCenter::defaultCenter()->post(std::string(KSSignificantTimeChangedNotification), nullptr,
                                              Value(std::move(info)));
}
