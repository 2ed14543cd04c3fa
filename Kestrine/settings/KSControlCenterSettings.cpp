#include "settings/KSControlCenterSettings.h"

#include "knobworks/KWSButtonRow.h"
#include "knobworks/KWSModule.h"
#include "knobworks/KWSRestoreDefaultSettingsRowAction.h"

std::shared_ptr<KWSModule> KSControlCenterSettings::classSettingsControllerModule() const {
    return KWSModule::moduleWithTitleContents(
        "Control Center", {KWSModule::sectionWithRows({KWSButtonRow::rowWithTitleAction(
                              "Restore Defaults", KWSRestoreDefaultSettingsRowAction::action())})});
}
