/*
 * Keeps values across starts of the shell: identifiers of the last restore and system build, flags
 * about how the previous run ended, and a context dictionary. Callers read what the earlier run
 * left and then write the new state themselves, since reading a value here does not clear it.
 */
#include "kestrinefoundation/KSBootDefaults.h"

void KSBootDefaults::_bindAndRegisterDefaults() {
    // The entries with a null default have nothing to fall back on, so a first start finds them
    // absent; the flags read as false instead.
    bindPropertiesWithDefaults({
        {"lastRestoreIdentifier", nullptr},
        {"lastSystemBuildVersion", nullptr},
        {"comingFromUserPowerDown", false},
        {"fromOTASoftwareUpdate", false},
        {"bootTransitionContext", nullptr},
        {"dontLockAfterCrash", false},
        {"recordBootTimeTillDidFinishLaunching", false},
        {"hasCompletedSynchronizingCloudCriticalData", false},
    });
}

// Empty when no identifier has been stored, which a caller has to tell apart from a changed one.
std::optional<std::string> KSBootDefaults::lastRestoreIdentifier() const {
    return stringForProperty("lastRestoreIdentifier");
}

void KSBootDefaults::setLastRestoreIdentifier(const std::optional<std::string>& value) {
    setValueForProperty(value, "lastRestoreIdentifier");
}

std::optional<std::string> KSBootDefaults::lastSystemBuildVersion() const {
    return stringForProperty("lastSystemBuildVersion");
}

void KSBootDefaults::setLastSystemBuildVersion(const std::optional<std::string>& value) {
    setValueForProperty(value, "lastSystemBuildVersion");
}

bool KSBootDefaults::comingFromUserPowerDown() const {
    return boolForProperty("comingFromUserPowerDown");
}

// The flag stays set until it is written again, so whoever acts on it must also reset it.
void KSBootDefaults::setComingFromUserPowerDown(bool value) {
    setValueForProperty(value, "comingFromUserPowerDown");
}

bool KSBootDefaults::fromOTASoftwareUpdate() const {
    return boolForProperty("fromOTASoftwareUpdate");
}

void KSBootDefaults::setFromOTASoftwareUpdate(bool value) {
    setValueForProperty(value, "fromOTASoftwareUpdate");
}

Value KSBootDefaults::bootTransitionContext() const {
    return dictionaryForProperty("bootTransitionContext");
}

// The getter reads this back as a dictionary, so the value should be one.
void KSBootDefaults::setBootTransitionContext(const Value& value) {
    setValueForProperty(value, "bootTransitionContext");
}

// Read only through this class, as is the boot time recording switch below.
bool KSBootDefaults::dontLockAfterCrash() const {
    return boolForProperty("dontLockAfterCrash");
}

bool KSBootDefaults::recordBootTimeTillDidFinishLaunching() const {
    return boolForProperty("recordBootTimeTillDidFinishLaunching");
}

bool KSBootDefaults::hasCompletedSynchronizingCloudCriticalData() const {
    return boolForProperty("hasCompletedSynchronizingCloudCriticalData");
}

void KSBootDefaults::setHasCompletedSynchronizingCloudCriticalData(bool value) {
    setValueForProperty(value, "hasCompletedSynchronizingCloudCriticalData");
}
