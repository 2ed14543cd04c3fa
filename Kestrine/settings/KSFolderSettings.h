#pragma once

#include "settings/KSUISettingsSubclass.h"

#include <memory>

class KWSModule;

// The tunable settings of folders: nesting, the pinch that closes one, how a
// folder's lists appear as it scrolls and whether icons keep the user's order.
// Its defaults reach KSUISettings's, so it follows prototyping changes.
class KSFolderSettings : public KSUISettingsSubclass<KSFolderSettings> {
public:
    // Folders may hold folders.
    Setting<bool> allowNestedFolders{this, "allowNestedFolders"};
    // An open folder closes on a pinch.
    Setting<bool> pinchToClose{this, "pinchToClose"};
    // The scale at which a closing pinch has gone all the way; 0 to 1.
    Setting<double> minPinchScale{this, "minPinchScale"};
    // A scrolling folder shows its lists a column at a time, not a page.
    Setting<bool> oneColumnAtATime{this, "oneColumnAtATime"};
    // Icons are sorted by name, whatever order the user gave them.
    Setting<bool> sortsIconsAlphabetically{this, "sortsIconsAlphabetically"};

    void setDefaultValues() override {
        KSUISettings::setDefaultValues();
        allowNestedFolders = false;
        pinchToClose = false;
        minPinchScale = 0.8;
        oneColumnAtATime = false;
        sortsIconsAlphabetically = false;
    }

    // "Folders": its five rows, without a restore of the defaults.
    static std::shared_ptr<KWSModule> settingsControllerModule();
};
