/*
 * Builds the settings module titled "Roadlink" from one section that holds only the inherited
 * restore-defaults row.
 */
#include "car/KSCarDisplaySettings.h"

#include "knobworks/KWSButtonRow.h"
#include "knobworks/KWSModule.h"

std::shared_ptr<KWSModule> KSCarDisplaySettings::settingsControllerModule() {
    return KWSModule::moduleWithTitleContents("Roadlink",
                                              {KWSModule::sectionWithRows({restoreDefaultsRow()})});
}
