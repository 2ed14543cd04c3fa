#pragma once

#include "foundation/Date.h"

#include <string>

// Something that can be watched by a watchdog (SWWatchdog): it gives the
// time-out after which it counts as hung, and says whether it should be
// reported when that time has passed.
class SWWatchdogProviding {
public:
    virtual ~SWWatchdogProviding() = default;

    // Whether a watchdog that fired should report this object. When the
    // answer is NO and `reason` is not nullptr, it is set to why not.
    virtual bool shouldWatchdog(std::string* reason) const = 0;
    // Seconds of media time; a watchdog made with this provider reads it when it starts.
    virtual TimeInterval watchdogTimeout() const = 0;
};
