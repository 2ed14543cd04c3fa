#include "settings/KSPrototypeControllerSettings.h"

#include "base/KSLog.h"

void KSPrototypeControllerSettings::setDefaultValues() {
    KSUISettingsSubclass::setDefaultValues();
    testRecipeClassName = std::string(kNoTestRecipe);
    windowAlpha = 1.0;
}

void KSPrototypeControllerSettings::applyArchiveValueForKey(const Value& value, const std::string& key) {
    if (key == "windowAlpha" && value.isNumber() && !(value.doubleValue() >= 0 && value.doubleValue() <= 1)) {
        KSLogCommon().error("Keeping \"%s\" of %s: the archived %@ is not an alpha between 0 and 1", key,
                            className(), value);
        return;
    }
    KSUISettingsSubclass::applyArchiveValueForKey(value, key);
}
