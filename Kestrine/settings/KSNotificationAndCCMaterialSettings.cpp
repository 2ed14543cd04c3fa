#include "settings/KSNotificationAndCCMaterialSettings.h"

#include "knobworks/KWSButtonRow.h"
#include "knobworks/KWSModule.h"
#include "knobworks/KWSRestoreDefaultSettingsRowAction.h"

std::shared_ptr<KWSModule> KSNotificationAndCCMaterialSettings::classSettingsControllerModule() const {
    return KWSModule::moduleWithTitleContents(
        "Notification & CC Materials",
        {KWSModule::sectionWithRows({KWSButtonRow::rowWithTitleAction(
            "Restore Defaults", KWSRestoreDefaultSettingsRowAction::action())})});
}
