#include "settings/KSCarDisplaySettings.h"

#include "knobworks/KWSButtonRow.h"
#include "knobworks/KWSChoiceRow.h"
#include "knobworks/KWSModule.h"
#include "knobworks/KWSSwitchRow.h"

void KSCarDisplaySettings::setDefaultValues() {
    animateLockOutModeChanges = true;
    lockOutMode = 0;
}

std::shared_ptr<KWSModule> KSCarDisplaySettings::settingsControllerModule() {
    KWSModule::Rows lockOut{
        KWSSwitchRow::rowWithTitleValueKeyPath("Animate lockout changes?", "animateLockOutModeChanges"),
        KWSChoiceRow::rowWithTitleValueKeyPath("Modes", "lockOutMode")
            ->possibleValuesTitles({Value(0), Value(1), Value(2), Value(5), Value(3), Value(4), Value(6)},
                                   {"Default", "None", "Passcode Locked", "Passcode Blocked", "Veska Off",
                                    "Thermal Trap", "Greetel Showing"}),
    };
    return KWSModule::moduleWithTitleContents(
        "Roadlink", {KWSModule::sectionWithRowsTitle(std::move(lockOut), "Lock Out"),
                     KWSModule::sectionWithRows({restoreDefaultsRow()})});
}
