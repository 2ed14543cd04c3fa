#include "settings/KSNotificationCenterSettings.h"

#include "knobworks/KWSButtonRow.h"
#include "knobworks/KWSModule.h"
#include "knobworks/KWSSliderRow.h"

namespace {

std::shared_ptr<KWSRow> slider(std::string title, std::string keyPath, double minimum, double maximum) {
    return KWSSliderRow::rowWithTitleValueKeyPath(std::move(title), std::move(keyPath))->minValueMaxValue(minimum, maximum);
}

} // namespace

std::shared_ptr<KWSModule> KSNotificationCenterSettings::settingsControllerModule() {
    KWSModule::Rows bounce{
        slider("Gravity", "bounceSettings.gravity", 0, 6),
        slider("Elasticity", "bounceSettings.elasticity", 0, 1),
        slider("Friction", "bounceSettings.friction", 0, 1),
        slider("Resistance", "bounceSettings.resistance", 0, 10),
        slider("Velocity", "bounceSettings.velocity", 0, 1000),
        slider("Minimum Velocity To Assist", "bounceSettings.minVelocityToAssist", 500, 3000),
        slider("Maximum Velocity To Assist", "bounceSettings.maxVelocityToAssist", 500, 3000),
        slider("Velocity Assistance Amount", "bounceSettings.maxVelocityAssistance", 0, 1500),
    };
    KWSModule::Rows modeControl{
        slider("Mode Button Tint Level", "modeButtonTintLevel", 0, 1),
        slider("Mode Button Tint Alpha", "modeButtonTintAlpha", 0, 1),
        slider("Mode Label Tint Level", "modeLabelTintLevel", 0, 1),
        slider("Mode Label Tint Alpha", "modeLabelTintAlpha", 0, 1),
    };
    return KWSModule::moduleWithTitleContents(
        "Notification Center",
        {KWSModule::sectionWithRowsTitle(std::move(bounce), "Bounce"),
         KWSModule::sectionWithRowsTitle({slider("Animation Duration", "grabberAnimationDuration", 0.0001, 1)},
                                         "Grabber"),
         KWSModule::sectionWithRowsTitle(std::move(modeControl), "Mode Control"),
         KWSModule::sectionWithRows({restoreDefaultsRow()})});
}
