#include "legacylock/KSPreciseClockTimer.h"

#include "base/KSNotifications.h"
#include "base/KSShellServices.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/Calendar.h"
#include "foundation/Clock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

#include <cmath>
#include <vector>

namespace {

constexpr TimeInterval kLookAhead = 0.05;
constexpr double kSecondsPerMinute = 60;
// A tick lands this far past the minute's start, so that rounding of the
// clocks never shows it the minute before.
constexpr double kPastTheBoundary = 0.001;

} // namespace

std::shared_ptr<KSPreciseClockTimer> KSPreciseClockTimer::create() {
    KS_ASSERT_MAIN_THREAD();
    return std::make_shared<KSPreciseClockTimer>();
}

std::shared_ptr<KSPreciseClockTimer> KSLockServices::preciseClockTimer() {
    return _made(_preciseClockTimer, &KSPreciseClockTimer::create);
}

Date KSPreciseClockTimer::now() {
    return Clock::current().now().dateByAddingTimeInterval(kLookAhead);
}

KSPreciseClockTimer::~KSPreciseClockTimer() {
    if (_timer) {
        _timer->invalidate();
    }
}

KSPreciseClockTimer::Token KSPreciseClockTimer::startMinuteUpdatesWithHandler(Handler handler) {
    KS_ASSERT_MAIN_THREAD();
    const Token token = _nextToken++;
    _minuteUpdateHandlers.emplace(token, std::make_shared<const Handler>(std::move(handler)));
    if (!_timer) {
        _start();
    }
    return token;
}

void KSPreciseClockTimer::stopMinuteUpdatesForToken(Token token) {
    KS_ASSERT_MAIN_THREAD();
    _minuteUpdateHandlers.erase(token);
    if (_minuteUpdateHandlers.empty() && _timer) {
        _stop();
    }
}

std::optional<Date> KSPreciseClockTimer::nextFireDate() const {
    if (!_timer) {
        return std::nullopt;
    }
    return _timer->fireDate();
}

void KSPreciseClockTimer::_start() {
    const std::weak_ptr<KSPreciseClockTimer> weakSelf = sharedFromThis<KSPreciseClockTimer>();
    // A change of the time or of the time zone may move the minute or the hour shown.
    NotificationCenter::defaultCenter()->addObserver(weakSelf,
                                                     std::string(KSSignificantTimeChangedNotification),
                                                     nullptr, [weakSelf](const Notification&) {
                                                         if (const auto self = weakSelf.lock(); self && self->_timer) {
                                                             self->_scheduleTickAfter(0);
                                                         }
                                                     });
    _scheduleTickAfter(0);
}

void KSPreciseClockTimer::_stop() {
    _timer->invalidate();
    _timer = nullptr;
    NotificationCenter::defaultCenter()->removeObserver(this, KSSignificantTimeChangedNotification, nullptr);
    _lastHour = kNoneSeen;
    _lastMinute = kNoneSeen;
}

void KSPreciseClockTimer::_scheduleTickAfter(double delay) {
    if (_timer) {
        _timer->invalidate();
    }
    const std::weak_ptr<KSPreciseClockTimer> weakSelf = sharedFromThis<KSPreciseClockTimer>();
    _timer = RunLoopTimer::withTimeInterval(delay, false, [weakSelf](RunLoopTimer&) {
        if (const auto self = weakSelf.lock()) {
            self->_tick();
        }
    });
    // Common modes: the clock keeps ticking while the user scrolls or drags.
    RunLoop::main().addTimerForMode(_timer, RunLoopMode::Common);
}

void KSPreciseClockTimer::_tick() {
    const Date date = now();
    // The device's calendar as it is set now, so a new time zone counts at once.
    const DateComponents components = Calendar::currentCalendar().componentsFromDate(date);
    const std::int64_t hour = components.hour.value_or(0);
    const std::int64_t minute = components.minute.value_or(0);
    const double seconds = components.second.value_or(0) +
                           (date.timeIntervalSince1970() - std::floor(date.timeIntervalSince1970()));
    if (hour != _lastHour || minute != _lastMinute) {
        // Handlers may start or stop updates while they run.
        std::vector<std::shared_ptr<const Handler>> handlers;
        handlers.reserve(_minuteUpdateHandlers.size());
        for (const auto& [token, handler] : _minuteUpdateHandlers) {
            handlers.push_back(handler);
        }
        for (const auto& handler : handlers) {
            (*handler)(date);
        }
        if (!_timer || _timer->isValid()) {
            // The last handler went away (the next one starts afresh), or one
            // stopped and restarted the updates, which armed a timer of its own.
            return;
        }
        _lastHour = hour;
        _lastMinute = minute;
    }
    _scheduleTickAfter(std::max(0.0, kSecondsPerMinute - seconds) + kPastTheBoundary);
}
