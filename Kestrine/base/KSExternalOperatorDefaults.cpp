/*
 * Binds the status bar images to their stored key, with no default, and reads them back by
 * property name.
 */
#include "base/KSExternalOperatorDefaults.h"

KSExternalOperatorDefaults::KSExternalOperatorDefaults() : SWAbstractDefaultDomain("com.orvane.operator") {}

void KSExternalOperatorDefaults::_bindAndRegisterDefaults() {
    bindPropertyWithDefaultKeyToDefaultValueOptions("statusBarImageDictionaries", "StatusBarImages", nullptr,
                                                    SWDefaultBindingOptionRegisterDefault);
}

// The array comes back as a plain Value, so the caller has to check and unpack its entries itself.
Value KSExternalOperatorDefaults::statusBarImageDictionaries() const {
    return arrayForProperty("statusBarImageDictionaries");
}
