#include "backlight/KSManualIdleTimer.h"

#include "base/KSShellServices.h"

#include "sillwork/SWDescriptionBuilder.h"

#include <typeinfo>

namespace {
constexpr std::int64_t kPresenceMode = 1;
}

KSManualIdleTimer::KSManualIdleTimer() : KSManualIdleTimer(-1) {}

KSManualIdleTimer::KSManualIdleTimer(double interval)
    : KSManualIdleTimer(interval, KSShellServices::current().backlight().userEventInterface()) {}

KSManualIdleTimer::KSManualIdleTimer(double interval, std::shared_ptr<KSUserEventInterface> userEventInterface)
    : _userEventTimer(std::move(userEventInterface)), _interval(interval) {}

void KSManualIdleTimer::reset() {
    _userEventTimer->resetWithIntervalModeObserver(_interval, kPresenceMode, sharedFromThis<KSManualIdleTimer>());
    _tellDelegate(&KSIdleTimerDelegate::idleTimerDidRefresh);
}

bool KSManualIdleTimer::isEqualToTimer(const KSIdleTimer& other) const {
    if (&other == this) {
        return true;
    }
    if (typeid(other) != typeid(*this)) {
        return false;
    }
    const auto& timer = static_cast<const KSManualIdleTimer&>(other);
    return timer._interval == _interval && timer._userEventTimer == _userEventTimer;
}

std::shared_ptr<KSIdleTimer> KSManualIdleTimer::copy() const {
    return std::make_shared<KSManualIdleTimer>(_interval, _userEventTimer);
}

std::shared_ptr<KSIdleTimer> KSManualIdleTimer::idleTimerForExtension() const {
    return std::make_shared<KSManualIdleTimer>(_interval * 2, _userEventTimer);
}

SWDescriptionBuilder KSManualIdleTimer::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    builder.appendDoubleWithNameDecimalPrecision(_interval, "interval", 1);
    return builder;
}

void KSManualIdleTimer::userEventTimerPresenceTriggered(KSUserEventInterface&) {
    _tellDelegate(&KSIdleTimerDelegate::idleTimerDidReceiveUserEvent);
}

void KSManualIdleTimer::userEventTimerPresenceExpired(KSUserEventInterface&) {
    _tellDelegate(&KSIdleTimerDelegate::idleTimerDidExpire);
}
