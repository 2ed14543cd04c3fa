#pragma once

#include "settings/KSUISettingsSubclass.h"

#include <memory>

class KWSModule;
class SWUIAnimationFactory;

// The tunable settings of reachability: whether every device allows it, how
// long it stays, how far the content moves down and the spring that moves it.
class KSReachabilitySettings : public KSUISettingsSubclass<KSReachabilitySettings> {
public:
    Setting<bool> allowOnAllDevices{this, "allowOnAllDevices"};
    Setting<double> reachabilityDefaultKeepAlive{this, "reachabilityDefaultKeepAlive"};
    Setting<double> reachabilityInteractiveKeepAlive{this, "reachabilityInteractiveKeepAlive"};
    // The fraction of the screen's height the content moves down by.
    Setting<double> yOffsetFactor{this, "yOffsetFactor"};
    Setting<double> mass{this, "mass"};
    Setting<double> stiffness{this, "stiffness"};
    Setting<double> damping{this, "damping"};
    Setting<double> epsilon{this, "epsilon"};
    Setting<double> reducedMotionSlideDuration{this, "reducedMotionSlideDuration"};

    // Does not call KSUISettings's, so the object does not follow prototyping changes.
    void setDefaultValues() override;

    // The spring of the settings, or a plain slide while reduce motion is on.
    std::shared_ptr<SWUIAnimationFactory> animationFactory() const;

    // "Reachability": the switch, the keep-alives, the spring and the offset;
    // no restore of the defaults.
    static std::shared_ptr<KWSModule> settingsControllerModule();
};
