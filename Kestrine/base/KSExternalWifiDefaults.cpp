/*
 * Keeps one boolean under the key "wifi-network", reached through the property name "wifiEnabled".
 * Its default is false, so it reads as off until a value has been stored.
 */
#include "base/KSExternalWifiDefaults.h"

KSExternalWifiDefaults::KSExternalWifiDefaults()
    : SWAbstractDefaultDomain("com.orvane.preferences.network") {}

void KSExternalWifiDefaults::_bindAndRegisterDefaults() {
    bindPropertyWithDefaultKeyToDefaultValueOptions("wifiEnabled", "wifi-network", false,
                                                    SWDefaultBindingOptionRegisterDefault);
}

bool KSExternalWifiDefaults::wifiEnabled() const {
    return boolForProperty("wifiEnabled");
}

void KSExternalWifiDefaults::setWifiEnabled(bool value) {
    setValueForProperty(value, "wifiEnabled");
}
