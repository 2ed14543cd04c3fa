/*
 * Binds one flag to its stored key, with false as the default, and both reads and writes it by
 * property name.
 */
#include "base/KSExternalPhoneDefaults.h"

KSExternalPhoneDefaults::KSExternalPhoneDefaults() : SWAbstractDefaultDomain("com.orvane.mobilephone") {}

void KSExternalPhoneDefaults::_bindAndRegisterDefaults() {
    bindPropertyWithDefaultKeyToDefaultValueOptions("hideMyPhoneNumber", "HideMyNumber", false,
                                                    SWDefaultBindingOptionRegisterDefault);
}

bool KSExternalPhoneDefaults::hideMyPhoneNumber() const {
    return boolForProperty("hideMyPhoneNumber");
}

void KSExternalPhoneDefaults::setHideMyPhoneNumber(bool value) {
    // Uses the same property name as the getter, so that both meet at the key "HideMyNumber".
    setValueForProperty(value, "hideMyPhoneNumber");
}
