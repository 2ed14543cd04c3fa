#pragma once

#include "knobworks/KWSModuleProvider.h"
#include "toolkit/TKSettingsSubclass.h"

#include <memory>

// The tunable settings of the control-centre library: a settings object of
// the toolkit's kind, not one of the shell's own (KSUISettings). It lives with
// the shell's settings until that library has a place in the platform. The
// values tune how a released swipe settles the panel: the damped slide
// (friction) and, when opening with the new bounce, a push and a spring.
class KSControlCenterSettings final : public TKSettingsSubclass<KSControlCenterSettings>,
                                      public KWSModuleProvider {
public:
    Setting<bool> useNewBounce{this, "useNewBounce"};
    Setting<double> oldBounceFriction{this, "oldBounceFriction"};
    Setting<double> bounceResistance{this, "bounceResistance"};
    Setting<double> bounceDensityFactor{this, "bounceDensityFactor"};
    Setting<double> minVelocity{this, "minVelocity"};
    Setting<double> maxVelocity{this, "maxVelocity"};
    Setting<double> attachmentThreshold{this, "attachmentThreshold"};
    Setting<double> attachmentFrequencyAbove{this, "attachmentFrequencyAbove"};
    Setting<double> attachmentFrequencyBelow{this, "attachmentFrequencyBelow"};
    Setting<double> attachmentVelocityDamping{this, "attachmentVelocityDamping"};
    Setting<double> attachmentMinDamping{this, "attachmentMinDamping"};
    Setting<double> attachmentMaxDamping{this, "attachmentMaxDamping"};

    void setDefaultValues() override {
        useNewBounce = true;
        oldBounceFriction = 0.1;
        bounceResistance = 2;
        bounceDensityFactor = 1;
        minVelocity = 2;
        maxVelocity = 30;
        attachmentThreshold = 0.95;
        attachmentFrequencyAbove = 3;
        attachmentFrequencyBelow = 2.5;
        attachmentVelocityDamping = 0.02;
        attachmentMinDamping = 0.5;
        attachmentMaxDamping = 0.95;
    }

    // "Control Center", with "Restore Defaults".
    std::shared_ptr<KWSModule> classSettingsControllerModule() const override;
};
