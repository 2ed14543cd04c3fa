#include "settings/KSLockScreenTesselFailureSettings.h"

void KSLockScreenTesselFailureSettings::setDefaultValues() {
    jiggleLock = true;
    vibrate = true;
    showPasscode = true;
    waitUntilButtonUp = true;
}
