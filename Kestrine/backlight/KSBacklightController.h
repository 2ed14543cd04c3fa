#pragma once

#include "foundation/Object.h"

#include <memory>
#include <set>
#include <string>

// The backlight and the idle timer. So far it carries the reasons that hold
// the idle timer off: the idle timer runs only while there is none. A registry
// singleton; main thread only.
class KSBacklightController final : public Object {
public:
    static std::shared_ptr<KSBacklightController> sharedInstance();
    static std::shared_ptr<KSBacklightController> sharedInstanceIfExists();

    KSBacklightController() = default;

    // Adds (YES) or removes (NO) a reason that holds the idle timer off, logged
    // to the backlight category. Adding a reason already held, removing one not
    // held, or passing no reason changes nothing.
    void setIdleTimerDisabledForReason(bool disabled, const std::string& reason);
    bool isIdleTimerDisabled() const { return !_idleTimerDisabledReasons.empty(); }
    const std::set<std::string>& idleTimerDisabledReasons() const { return _idleTimerDisabledReasons; }

private:
    std::set<std::string> _idleTimerDisabledReasons;
};
