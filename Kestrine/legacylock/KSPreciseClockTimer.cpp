#include "legacylock/KSPreciseClockTimer.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/Calendar.h"
#include "foundation/Clock.h"
#include "foundation/SingletonRegistry.h"
#include "toolkit/TKDisplayLink.h"

#include <cmath>
#include <vector>

namespace {

constexpr TimeInterval kLookAhead = 0.05;
// From here to the end of a minute the link runs every frame.
constexpr double kLastStretchOfMinute = 60 - 2.0 / 15;
constexpr long kIdleFrameInterval = 4;

} // namespace

std::shared_ptr<KSPreciseClockTimer> KSPreciseClockTimer::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSPreciseClockTimer>::get([] { return std::make_shared<KSPreciseClockTimer>(); });
}

std::shared_ptr<KSPreciseClockTimer> KSPreciseClockTimer::sharedInstanceIfExists() {
    return SharedInstance<KSPreciseClockTimer>::ifExists();
}

Date KSPreciseClockTimer::now() {
    return Clock::current().now().dateByAddingTimeInterval(kLookAhead);
}

KSPreciseClockTimer::~KSPreciseClockTimer() {
    if (_displayLink) {
        _displayLink->invalidate();
    }
}

KSPreciseClockTimer::Token KSPreciseClockTimer::startMinuteUpdatesWithHandler(Handler handler) {
    KS_ASSERT_MAIN_THREAD();
    const Token token = _nextToken++;
    _minuteUpdateHandlers.emplace(token, std::make_shared<const Handler>(std::move(handler)));
    _updateDisplayLink();
    return token;
}

void KSPreciseClockTimer::stopMinuteUpdatesForToken(Token token) {
    KS_ASSERT_MAIN_THREAD();
    _minuteUpdateHandlers.erase(token);
    _updateDisplayLink();
}

long KSPreciseClockTimer::frameInterval() const {
    return _displayLink ? _displayLink->frameInterval() : 0;
}

void KSPreciseClockTimer::_updateDisplayLink() {
    if (!_minuteUpdateHandlers.empty() && !_displayLink) {
        const std::weak_ptr<KSPreciseClockTimer> weakSelf = sharedFromThis<KSPreciseClockTimer>();
        _displayLink = TKDisplayLink::displayLinkWithTarget([weakSelf](TKDisplayLink&) {
            if (const auto self = weakSelf.lock()) {
                self->_tick();
            }
        });
        // Common modes: the clock keeps ticking while the user scrolls or drags.
        _displayLink->addToRunLoopForMode(RunLoop::main(), RunLoopMode::Common);
        _displayLink->setFrameInterval(1);
    } else if (_minuteUpdateHandlers.empty() && _displayLink) {
        _displayLink->invalidate();
        _displayLink = nullptr;
        _lastHour = kNoneSeen;
        _lastMinute = kNoneSeen;
    }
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
        if (!_displayLink) {
            // The last handler went away: the next one starts afresh.
            return;
        }
        _lastHour = hour;
        _lastMinute = minute;
    }
    const long wanted = seconds > kLastStretchOfMinute ? 1 : kIdleFrameInterval;
    if (_displayLink->frameInterval() != wanted) {
        _displayLink->setFrameInterval(wanted);
    }
}
