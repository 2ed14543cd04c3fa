#include "settings/KSPrototypeControllerSettings.h"

void KSPrototypeControllerSettings::setDefaultValues() {
    KSUISettingsSubclass::setDefaultValues();
    testRecipeClassName = std::string(kNoTestRecipe);
    windowAlpha = 1.0;
}
