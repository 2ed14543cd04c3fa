/*
 * Gives the idle timers their shared parts: equality with any object, a bare description and the
 * call to the delegate.
 */
#include "backlight/KSIdleTimer.h"

#include "sillwork/SWDescriptionBuilder.h"

bool KSIdleTimer::isEqual(const Object& other) const {
    const auto* timer = dynamic_cast<const KSIdleTimer*>(&other);
    return timer && isEqualToTimer(*timer);
}

SWDescriptionBuilder KSIdleTimer::succinctDescriptionBuilder() const {
    return SWDescriptionBuilder(this);
}

void KSIdleTimer::_tellDelegate(void (KSIdleTimerDelegate::*call)(KSIdleTimer&)) {
    // The locked pointer keeps the delegate alive during the call; one that is gone is skipped.
    if (const auto delegate = this->delegate()) {
        (delegate.get()->*call)(*this);
    }
}
