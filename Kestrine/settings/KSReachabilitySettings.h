#pragma once

#include "settings/KSUISettingsSubclass.h"

// The tunable settings of reachability. So far it has no values of its own.
class KSReachabilitySettings : public KSUISettingsSubclass<KSReachabilitySettings> {
public:
    // Does not call KSUISettings's, so the object does not follow prototyping changes.
    void setDefaultValues() override {}
};
