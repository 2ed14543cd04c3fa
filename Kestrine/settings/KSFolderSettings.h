#pragma once

#include "settings/KSUISettingsSubclass.h"

// The tunable settings of folders.
// Its defaults reach KSUISettings's, so it follows prototyping changes.
class KSFolderSettings : public KSUISettingsSubclass<KSFolderSettings> {
public:
    // An open folder closes on a pinch.
    Setting<bool> pinchToClose{this, "pinchToClose"};
    // The scale at which a closing pinch has gone all the way; 0 to 1.
    Setting<double> minPinchScale{this, "minPinchScale"};

    void setDefaultValues() override {
        KSUISettings::setDefaultValues();
        pinchToClose = false;
        minPinchScale = 0.8;
    }
};
