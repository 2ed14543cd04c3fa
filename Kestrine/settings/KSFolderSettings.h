#pragma once

#include "settings/KSUISettingsSubclass.h"

// The tunable settings of folders.
// Its defaults reach KSUISettings's, so it follows prototyping changes.
class KSFolderSettings : public KSUISettingsSubclass<KSFolderSettings> {
public:
    // An open folder closes on a pinch.
    Setting<bool> pinchToClose{this, "pinchToClose"};
};
