#pragma once

#include "settings/KSUISettingsSubclass.h"

// The tunable settings of side-by-side multitasking. Each switch only counts
// while the workspace's side-by-side switch is on.
class KSTrellisSettings : public KSUISettingsSubclass<KSTrellisSettings> {
public:
    Setting<bool> enableSideApps{this, "enableSideApps"};
    Setting<bool> enablePinningSideApps{this, "enablePinningSideApps"};
    Setting<bool> enableBreadcrumbs{this, "enableBreadcrumbs"};
    // Free space above and below the side-app grabber where a pull is accepted at once.
    Setting<double> spaceAroundSideGrabberToAllowPullIn{this, "spaceAroundSideGrabberToAllowPullIn"};
    // Tints every layout element view with a colour of its own.
    Setting<bool> debugSceneColors{this, "debugSceneColors"};

    // Every switch on. Does not call KSUISettings's, so the object does not
    // follow prototyping changes.
    void setDefaultValues() override {
        enableSideApps = true;
        enablePinningSideApps = true;
        enableBreadcrumbs = true;
        spaceAroundSideGrabberToAllowPullIn = 125.0;
    }
};
