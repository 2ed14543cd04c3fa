/*
 * Takes the superclass's defaults first, then overwrites them with the suspend settings' defaults.
 */
#include "settings/KSUnlockSettings.h"

#include "settings/KSCenterAppSuspendSettings.h"

void KSUnlockSettings::setDefaultValues() {
    KSCenterZoomSettings::setDefaultValues();
    setValuesFromModel(KSCenterAppSuspendSettings::withDefaultValues());
}
