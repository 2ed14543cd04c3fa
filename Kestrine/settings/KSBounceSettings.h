#pragma once

#include "settings/KSUISettingsSubclass.h"

// The physics of a bounce: what the bounce animators copy into their
// gravity-and-collision behaviour. Edited through its parents' key paths.
class KSBounceSettings : public KSUISettingsSubclass<KSBounceSettings> {
public:
    Setting<double> friction{this, "friction"};
    Setting<double> gravity{this, "gravity"};
    Setting<double> velocity{this, "velocity"};
    Setting<double> elasticity{this, "elasticity"};
    Setting<double> resistance{this, "resistance"};
    Setting<double> multiplier{this, "multiplier"};
    Setting<double> minVelocityToAssist{this, "minVelocityToAssist"};
    Setting<double> maxVelocityToAssist{this, "maxVelocityToAssist"};
    Setting<double> maxVelocityAssistance{this, "maxVelocityAssistance"};

    void setDefaultValues() override {
        gravity = 4;
        elasticity = 0.4;
        velocity = 600;
        friction = 0.2;
        resistance = 0.1;
        multiplier = 1;
        minVelocityToAssist = 1450;
        maxVelocityToAssist = 2610;
        maxVelocityAssistance = 1050;
    }
};
