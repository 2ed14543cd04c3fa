/*
 * Binds the property "keyboardPlaysSounds" to the stored key "keyboard" with a default of true.
 * The getter and setter name the property, not the key, so their string must match the bound one.
 */
#include "base/KSExternalSoundsDefaults.h"

KSExternalSoundsDefaults::KSExternalSoundsDefaults()
    : SWAbstractDefaultDomain("com.orvane.preferences.sounds") {}

void KSExternalSoundsDefaults::_bindAndRegisterDefaults() {
    bindPropertyWithDefaultKeyToDefaultValueOptions("keyboardPlaysSounds", "keyboard", true,
                                                    SWDefaultBindingOptionRegisterDefault);
}

bool KSExternalSoundsDefaults::keyboardPlaysSounds() const {
    return boolForProperty("keyboardPlaysSounds");
}

void KSExternalSoundsDefaults::setKeyboardPlaysSounds(bool value) {
    setValueForProperty(value, "keyboardPlaysSounds");
}
