/*
 * Binds one list of application names to its stored key and reads it back by property name.
 */
#include "base/KSExternalDuoloDefaults.h"

KSExternalDuoloDefaults::KSExternalDuoloDefaults() : SWAbstractDefaultDomain("com.orvane.Duolo") {}

void KSExternalDuoloDefaults::_bindAndRegisterDefaults() {
    // Property and key differ only in the case of the first letter; the getter needs the
    // lower-case form.
    bindPropertyWithDefaultKeyToDefaultValueOptions("duoloWhitelistedApps", "DuoloWhitelistedApps", nullptr,
                                                    SWDefaultBindingOptionRegisterDefault);
}

std::optional<std::vector<std::string>> KSExternalDuoloDefaults::duoloWhitelistedApps() const {
    return stringArrayForProperty("duoloWhitelistedApps");
}
