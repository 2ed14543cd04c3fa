/*
 * Binds six application preferences and offers them for reading only: the class has no setters, so
 * a value other than the default has to be stored by some other route. Five are switches that
 * start off, and the remaining one is a number.
 */
#include "kestrinefoundation/KSApplicationDefaults.h"

void KSApplicationDefaults::_bindAndRegisterDefaults() {
    // The type of each default matches its getter: 0.0 is a double for the timeout, and the others
    // are booleans.
    bindPropertiesWithDefaults({
        {"backgroundMultitaskingWatchdogTimeout", 0.0},
        {"forcesTrellisAdoption", false},
        {"ignoresDeclaredNetworkUsage", false},
        {"shouldAllowScreenshotsInLoginWindow", false},
        {"shouldShowInternalApplications", false},
        {"shouldShowNonDefaultSystemApplications", false},
    });
}

// Returns the stored number as it is, without a range check; 0 is what a caller gets when nothing
// is stored.
double KSApplicationDefaults::backgroundMultitaskingWatchdogTimeout() const {
    return doubleForProperty("backgroundMultitaskingWatchdogTimeout");
}

bool KSApplicationDefaults::forcesTrellisAdoption() const {
    return boolForProperty("forcesTrellisAdoption");
}

bool KSApplicationDefaults::ignoresDeclaredNetworkUsage() const {
    return boolForProperty("ignoresDeclaredNetworkUsage");
}

bool KSApplicationDefaults::shouldAllowScreenshotsInLoginWindow() const {
    return boolForProperty("shouldAllowScreenshotsInLoginWindow");
}

bool KSApplicationDefaults::shouldShowInternalApplications() const {
    return boolForProperty("shouldShowInternalApplications");
}

bool KSApplicationDefaults::shouldShowNonDefaultSystemApplications() const {
    return boolForProperty("shouldShowNonDefaultSystemApplications");
}
