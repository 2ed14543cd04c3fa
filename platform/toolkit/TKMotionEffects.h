#pragma once

#include "foundation/Object.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class TKMotionEffect;
class TKView;

// The process's motion effects (the views that shift with the device's
// tilt): each view's effects, suspended while any named reason holds them,
// and re-centred on the device's present attitude; a device without the
// sensors for them has none. The simulated device has no tilt sensor: its
// viewer stays at rest, where an effect whose ends lie either side of the
// view's own value moves nothing. A registry singleton; main thread only.
class TKMotionEffects final : public Object {
public:
    static std::shared_ptr<TKMotionEffects> sharedInstance();

    // Views take motion effects on every device.
    bool supportsMotionEffects() const { return true; }
    // A view's effects, in the order they were added; an effect is held once.
    // A view that goes away takes its effects with it.
    void addMotionEffectToView(const std::shared_ptr<TKMotionEffect>& effect, const std::shared_ptr<TKView>& view);
    void removeMotionEffectFromView(const std::shared_ptr<TKMotionEffect>& effect, const TKView& view);
    std::vector<std::shared_ptr<TKMotionEffect>> motionEffectsForView(const TKView& view) const;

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
    struct ViewEffects {
        std::weak_ptr<TKView> view;
        std::vector<std::shared_ptr<TKMotionEffect>> effects;
    };
    // Drops the effects of views that have gone away.
    void _forgetGoneViews();

    std::map<const TKView*, ViewEffects> _effectsByView;
    std::set<std::string> _suspensionReasons;
    int _recenterCount = 0;
    bool _supported = true;
};
