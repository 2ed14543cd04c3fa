#pragma once

#include "settings/KSUISettingsSubclass.h"

#include <memory>

class KSAppIconFirmpressDefaults;
class KWSModule;

// The tunable firm presses on application icons. It mirrors the stored
// pressure-touch defaults: its defaults are theirs after a reset, and the
// settings window writes each edit through to them.
class KSAppIconFirmpressSettings : public KSUISettingsSubclass<KSAppIconFirmpressSettings> {
public:
    // How much longer the icon pressure-touch animations last.
    Setting<float> animationDurationMultiplier{this, "animationDurationMultiplier"};
    // The toolkit's preview-interaction animations run.
    Setting<bool> enablePreviewInteractionAnimations{this, "enablePreviewInteractionAnimations"};

    // The one pressure-touch defaults object of the process.
    static std::shared_ptr<KSAppIconFirmpressDefaults> defaults();

    // Resets the stored defaults and takes their values. Does not call
    // KSUISettings's, so the object does not follow prototyping changes.
    void setDefaultValues() override;

    // "App Icon Firmpress": the multiplier (1 to 10) and the switch, each
    // written to the stored defaults as it is entered, and a restore.
    static std::shared_ptr<KWSModule> settingsControllerModule();
};
