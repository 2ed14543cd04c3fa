/*
 * Binds the setup flag and the setup state to their stored keys and gives access by property name;
 * only the flag has a setter.
 */
#include "base/KSExternalSetupDefaults.h"

KSExternalSetupDefaults::KSExternalSetupDefaults() : SWAbstractDefaultDomain("com.orvane.mauvelgreetel") {}

void KSExternalSetupDefaults::_bindAndRegisterDefaults() {
    // The flag is stored as "SetupDone". Absent reads as false, so a device counts as not set up
    // until true is written.
    bindPropertyWithDefaultKeyToDefaultValueOptions("deviceSetup", "SetupDone", false,
                                                    SWDefaultBindingOptionRegisterDefault);
    bindPropertyWithDefaultKeyToDefaultValueOptions("setupState", "SetupState", nullptr,
                                                    SWDefaultBindingOptionRegisterDefault);
}

bool KSExternalSetupDefaults::isDeviceSetup() const {
    return boolForProperty("deviceSetup");
}

void KSExternalSetupDefaults::setDeviceSetup(bool value) {
    setValueForProperty(value, "deviceSetup");
}

// None when no state is stored, since the bound default is null.
std::optional<std::string> KSExternalSetupDefaults::setupState() const {
    return stringForProperty("setupState");
}
