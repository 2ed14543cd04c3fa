#pragma once

#include <memory>

class SWWatchdog;

// Hears from a watchdog (SWWatchdog).
class SWWatchdogDelegate {
public:
    virtual ~SWWatchdogDelegate() = default;

    // The watchdog was armed; called inside `start`.
    virtual void watchdogStarted(const std::shared_ptr<SWWatchdog>& watchdog) { (void)watchdog; }
    // The time-out passed before the watchdog was invalidated; called on the watchdog's queue.
    virtual void watchdogFired(const std::shared_ptr<SWWatchdog>& watchdog) = 0;
};
