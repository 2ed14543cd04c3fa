#include "settings/KSLockScreenTesselSettings.h"

#include <iterator>

void KSLockScreenTesselSettings::setDefaultValues() {
    const std::shared_ptr<KSLockScreenTesselFailureSettings> failures[] = {
        firstFailureSettings(), secondFailureSettings(), thirdFailureSettings(), fourthFailureSettings(),
        fifthFailureSettings()};
    for (std::size_t index = 0; index < std::size(failures); ++index) {
        failures[index]->jiggleLock = true;
        failures[index]->vibrate = index >= 2;
        failures[index]->showPasscode = index >= 2;
        failures[index]->waitUntilButtonUp = index >= 3;
    }
    passcodeRequiredEventsCountAsFailures = false;
    flashRedOnPasscodeRequiredEvents = false;
    successFeedbackWaitsUntilButtonUp = true;
    slowPressDuration = 0.25;
}
