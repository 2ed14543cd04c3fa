#include "settings/KSLockScreenTesselFailureSettings.h"

#include "knobworks/KWSModule.h"
#include "knobworks/KWSSwitchRow.h"

void KSLockScreenTesselFailureSettings::setDefaultValues() {
    jiggleLock = true;
    vibrate = true;
    showPasscode = true;
    waitUntilButtonUp = true;
}

std::shared_ptr<KWSModule> KSLockScreenTesselFailureSettings::settingsControllerModule() {
    return KWSModule::moduleWithTitleContents(
        "Failure Settings", {KWSModule::sectionWithRows({
                                KWSSwitchRow::rowWithTitleValueKeyPath("Jiggle Lock", "jiggleLock"),
                                KWSSwitchRow::rowWithTitleValueKeyPath("Vibrate", "vibrate"),
                                KWSSwitchRow::rowWithTitleValueKeyPath("Show Passcode", "showPasscode"),
                                KWSSwitchRow::rowWithTitleValueKeyPath("Wait Until Button Up", "waitUntilButtonUp"),
                            })});
}
