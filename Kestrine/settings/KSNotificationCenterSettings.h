#pragma once

#include "settings/KSBounceSettings.h"
#include "settings/KSUISettingsSubclass.h"

// The tunable settings of the notification centre.
class KSNotificationCenterSettings : public KSUISettingsSubclass<KSNotificationCenterSettings> {
public:
    // The bounce that settles the sheet when a pull ends with it down.
    Child<KSBounceSettings> bounceSettings{this, "bounceSettings"};

    // Does not call KSUISettings's, so the object does not follow prototyping changes.
    void setDefaultValues() override {
        bounceSettings()->gravity = 6;
        bounceSettings()->elasticity = 0.35;
        bounceSettings()->friction = 0.2;
        bounceSettings()->resistance = 5.5;
    }
};
