#pragma once

#include "settings/KSBounceSettings.h"
#include "settings/KSUISettingsSubclass.h"

#include <memory>

// The tunable settings of the notification centre.
class KSNotificationCenterSettings : public KSUISettingsSubclass<KSNotificationCenterSettings> {
public:
    // The bounce that settles the sheet when a pull ends with it down.
    Child<KSBounceSettings> bounceSettings{this, "bounceSettings"};
    // The animation duration of the notification centre's grabber, applied
    // when it changes (0 leaves the grabber's own).
    Setting<double> grabberAnimationDuration{this, "grabberAnimationDuration"};
    // The controls drawn on the notification backdrops, each tint a grey of
    // a white level and an alpha: action and edit buttons, mode controls.
    Setting<double> actionButtonVibrantTintLevel{this, "actionButtonVibrantTintLevel"};
    Setting<double> actionButtonVibrantTintAlpha{this, "actionButtonVibrantTintAlpha"};
    Setting<double> actionButtonSelectedVibrantTintLevel{this, "actionButtonSelectedVibrantTintLevel"};
    Setting<double> actionButtonSelectedVibrantTintAlpha{this, "actionButtonSelectedVibrantTintAlpha"};
    Setting<double> actionButtonOverlayTintLevel{this, "actionButtonOverlayTintLevel"};
    Setting<double> actionButtonOverlayTintAlpha{this, "actionButtonOverlayTintAlpha"};
    Setting<double> actionButtonSelectedOverlayTintLevel{this, "actionButtonSelectedOverlayTintLevel"};
    Setting<double> actionButtonSelectedOverlayTintAlpha{this, "actionButtonSelectedOverlayTintAlpha"};
    Setting<double> modeButtonTintLevel{this, "modeButtonTintLevel"};
    Setting<double> modeButtonTintAlpha{this, "modeButtonTintAlpha"};
    Setting<double> modeLabelTintLevel{this, "modeLabelTintLevel"};
    Setting<double> modeLabelTintAlpha{this, "modeLabelTintAlpha"};

    // Does not call KSUISettings's, so the object does not follow prototyping changes.
    void setDefaultValues() override {
        bounceSettings()->gravity = 6;
        bounceSettings()->elasticity = 0.35;
        bounceSettings()->friction = 0.2;
        bounceSettings()->resistance = 5.5;
        grabberAnimationDuration = 0;
        actionButtonVibrantTintLevel = 0.55;
        actionButtonVibrantTintAlpha = 1;
        actionButtonSelectedVibrantTintLevel = 0.55;
        actionButtonSelectedVibrantTintAlpha = 0.55;
        actionButtonOverlayTintLevel = 1;
        actionButtonOverlayTintAlpha = 0.2;
        actionButtonSelectedOverlayTintLevel = 1;
        actionButtonSelectedOverlayTintAlpha = 0.04;
        modeButtonTintLevel = 0.55;
        modeButtonTintAlpha = 1;
        modeLabelTintLevel = 1;
        modeLabelTintAlpha = 0.2;
    }

    // "Notification Center": the bounce, the grabber, the mode control, then
    // "Restore Defaults". The action-button tints have no rows.
    static std::shared_ptr<KWSModule> settingsControllerModule();
};
