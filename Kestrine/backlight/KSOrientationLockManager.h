#pragma once

#include "foundation/Object.h"
#include "graphics/InterfaceOrientation.h"

#include <memory>
#include <set>
#include <string>

// The rotation lock. Besides the user's lock, the shell holds the rotation
// by reasons (overrides): the interface does not turn while any is held.
// Made on first use; main thread only.
class KSOrientationLockManager final : public Object {
public:
    static std::shared_ptr<KSOrientationLockManager> sharedInstance();
    static std::shared_ptr<KSOrientationLockManager> sharedInstanceIfExists();

    KSOrientationLockManager() = default;

    // Adds or removes an override reason; an empty reason is refused with a
    // log line, adding one held or removing one not held changes nothing.
    void setLockOverrideEnabledForReason(bool enabled, const std::string& reason);
    // Whether any override is held.
    bool lockOverrideEnabled() const { return !_lockOverrideReasons.empty(); }
    const std::set<std::string>& lockOverrideReasons() const { return _lockOverrideReasons; }
    // The orientation the user locked rotation to; Unknown while rotation is not locked.
    TKInterfaceOrientation userLockOrientation() const { return _userLockOrientation; }
    void setUserLockOrientation(TKInterfaceOrientation orientation) { _userLockOrientation = orientation; }

private:
    std::set<std::string> _lockOverrideReasons;
    TKInterfaceOrientation _userLockOrientation = TKInterfaceOrientation::Unknown;
};
