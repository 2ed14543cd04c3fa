#include "backlight/KSDisabledIdleTimer.h"

#include "base/KSShellServices.h"

#include <typeinfo>

KSDisabledIdleTimer::KSDisabledIdleTimer()
    : KSDisabledIdleTimer(KSShellServices::current().backlight().userEventInterface()) {}

KSDisabledIdleTimer::KSDisabledIdleTimer(std::shared_ptr<KSUserEventInterface> userEventInterface)
    : _userEventTimer(std::move(userEventInterface)) {}

void KSDisabledIdleTimer::reset() {
    _userEventTimer->resetWithIntervalModeObserver(-1, 0, sharedFromThis<KSDisabledIdleTimer>());
    _tellDelegate(&KSIdleTimerDelegate::idleTimerDidRefresh);
}

bool KSDisabledIdleTimer::isEqualToTimer(const KSIdleTimer& other) const {
    if (&other == this) {
        return true;
    }
    if (typeid(other) != typeid(*this)) {
        return false;
    }
    return static_cast<const KSDisabledIdleTimer&>(other)._userEventTimer == _userEventTimer;
}

std::shared_ptr<KSIdleTimer> KSDisabledIdleTimer::copy() const {
    return std::make_shared<KSDisabledIdleTimer>(_userEventTimer);
}
