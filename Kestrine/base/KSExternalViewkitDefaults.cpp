/*
 * Reads one boolean setting of the "com.orvane.Viewkit" domain, true while its key is absent. The
 * bound key carries a "TK" prefix that the property name lacks, and the class offers no setter.
 */
#include "base/KSExternalViewkitDefaults.h"

KSExternalViewkitDefaults::KSExternalViewkitDefaults() : SWAbstractDefaultDomain("com.orvane.Viewkit") {}

void KSExternalViewkitDefaults::_bindAndRegisterDefaults() {
    bindPropertyWithDefaultKeyToDefaultValueOptions("fakeForegroundTransitionForBackgroundFetch",
                                                    "TKFakeForegroundTransitionForBackgroundFetch", true,
                                                    SWDefaultBindingOptionRegisterDefault);
}

bool KSExternalViewkitDefaults::fakeForegroundTransitionForBackgroundFetch() const {
    return boolForProperty("fakeForegroundTransitionForBackgroundFetch");
}
