#include "backlight/KSAutomaticIdleTimer.h"

#include "base/KSShellServices.h"

#include "sillwork/SWDescriptionBuilder.h"

#include <typeinfo>

namespace {
constexpr std::int64_t kIdleMode = 2;
constexpr std::int64_t kIdleSinceLastUserEventMode = 3;
} // namespace

KSAutomaticIdleTimer::KSAutomaticIdleTimer() : KSAutomaticIdleTimer(0, -1, false) {}

KSAutomaticIdleTimer::KSAutomaticIdleTimer(std::int64_t mode, double interval, bool reportUserEvents)
    : KSAutomaticIdleTimer(mode, interval, reportUserEvents,
                           KSShellServices::current().backlight().userEventInterface()) {}

KSAutomaticIdleTimer::KSAutomaticIdleTimer(std::int64_t mode, double interval, bool reportUserEvents,
                                           std::shared_ptr<KSUserEventInterface> userEventInterface)
    : _userEventTimer(std::move(userEventInterface)), _interval(interval), _mode(mode),
      _shouldReportUserEvents(reportUserEvents) {}

void KSAutomaticIdleTimer::reset() {
    _userEventTimer->resetWithIntervalModeObserver(_interval, _mode != 0 ? kIdleSinceLastUserEventMode : kIdleMode,
                                                   sharedFromThis<KSAutomaticIdleTimer>());
    if (_shouldReportUserEvents) {
        _userEventTimer->callbackOnNextUserEvent();
    }
    _tellDelegate(&KSIdleTimerDelegate::idleTimerDidRefresh);
}

bool KSAutomaticIdleTimer::isEqualToTimer(const KSIdleTimer& other) const {
    if (&other == this) {
        return true;
    }
    if (typeid(other) != typeid(*this)) {
        return false;
    }
    const auto& timer = static_cast<const KSAutomaticIdleTimer&>(other);
    return timer._mode == _mode && timer._interval == _interval && timer._userEventTimer == _userEventTimer;
}

std::shared_ptr<KSIdleTimer> KSAutomaticIdleTimer::copy() const {
    return std::make_shared<KSAutomaticIdleTimer>(_mode, _interval, _shouldReportUserEvents, _userEventTimer);
}

std::shared_ptr<KSIdleTimer> KSAutomaticIdleTimer::idleTimerForExtension() const {
    return std::make_shared<KSAutomaticIdleTimer>(_mode, _interval * 2, _shouldReportUserEvents, _userEventTimer);
}

SWDescriptionBuilder KSAutomaticIdleTimer::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    builder.appendDoubleWithNameDecimalPrecision(_interval, "interval", 1);
    return builder;
}

void KSAutomaticIdleTimer::userEventTimerUserIdled(KSUserEventInterface&) {
    _tellDelegate(&KSIdleTimerDelegate::idleTimerDidExpire);
}

void KSAutomaticIdleTimer::userEventTimerUserUnidled(KSUserEventInterface&) {
    _tellDelegate(&KSIdleTimerDelegate::idleTimerDidRefresh);
}

void KSAutomaticIdleTimer::userEventTimerReceivedUserEvent(KSUserEventInterface& interface) {
    if (!_shouldReportUserEvents) {
        return;
    }
    _tellDelegate(&KSIdleTimerDelegate::idleTimerDidReceiveUserEvent);
    interface.callbackOnNextUserEvent();
}
