/*
 * Binds one flag of the store-demo domain to its stored key and reads it back by property name.
 */
#include "base/KSExternalDemoDefaults.h"

KSExternalDemoDefaults::KSExternalDemoDefaults() : SWAbstractDefaultDomain("com.orvane.demo-settings") {}

void KSExternalDemoDefaults::_bindAndRegisterDefaults() {
    // The flag is stored under the shorter "LockIcons"; when that is absent, the icons are not
    // locked.
    bindPropertyWithDefaultKeyToDefaultValueOptions("shouldLockIconsInStoreDemoMode", "LockIcons", false,
                                                    SWDefaultBindingOptionRegisterDefault);
}

bool KSExternalDemoDefaults::shouldLockIconsInStoreDemoMode() const {
    return boolForProperty("shouldLockIconsInStoreDemoMode");
}
