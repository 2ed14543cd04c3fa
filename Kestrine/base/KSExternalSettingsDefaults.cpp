/*
 * Reads and writes one badge flag directly in the domain's store, with no property binding, and
 * announces each write system-wide.
 */
#include "base/KSExternalSettingsDefaults.h"

#include "foundation/SystemNotificationCenter.h"

namespace {

constexpr const char* kBadgedForSoftwareUpdateKey = "kBadgedForSoftwareUpdateKey";

} // namespace

KSExternalSettingsDefaults::KSExternalSettingsDefaults()
    : SWAbstractDefaultDomain("com.orvane.Preferences") {}

bool KSExternalSettingsDefaults::isBadgedForSoftwareUpdate() const {
    return store()->boolForKey(kBadgedForSoftwareUpdateKey);
}

void KSExternalSettingsDefaults::setBadgedForSoftwareUpdate(bool badged) {
    store()->setObjectForKey(badged, kBadgedForSoftwareUpdateKey);
    // Synchronizing comes before posting so that a process which reads the preference on hearing
    // the notice can find the new value.
    store()->synchronize();
    SystemNotificationCenter::sharedInstance()->post(kBadgedForSoftwareUpdateChangedNotification);
}
