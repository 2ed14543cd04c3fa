#pragma once

#include "foundation/Object.h"

#include <memory>
#include <set>
#include <string>

// The process's motion effects (the views that shift with the device's
// tilt): suspended while any named reason holds them, and re-centred on the
// device's present attitude; a device without the sensors for them has none. A registry singleton; main thread only.
class TKMotionEffects final : public Object {
public:
    static std::shared_ptr<TKMotionEffects> sharedInstance();

    void suspendForReason(const std::string& reason) { _suspensionReasons.insert(reason); }
    void endSuspensionForReason(const std::string& reason) { _suspensionReasons.erase(reason); }
    bool isSuspended() const { return !_suspensionReasons.empty(); }
    bool isSuspendedForReason(const std::string& reason) const { return _suspensionReasons.count(reason) > 0; }

    // Whether the device can drive motion effects at all (the device sets
    // it up; YES until it says otherwise).
    bool areMotionEffectsSupported() const { return _supported; }
    void setMotionEffectsSupported(bool supported) { _supported = supported; }

    // Takes the present attitude as the effects' rest position.
    void recenter() { ++_recenterCount; }
    int recenterCount() const { return _recenterCount; }

private:
    std::set<std::string> _suspensionReasons;
    int _recenterCount = 0;
    bool _supported = true;
};
