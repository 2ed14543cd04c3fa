#pragma once

#include "sillwork/SWAbstractDefaultDomain.h"

#include <string_view>

// The settings application's preferences: whether its icon is badged for a
// software update.
class KSExternalSettingsDefaults final : public SWAbstractDefaultDomain {
public:
    // The settings application learns that the badge changed from this
    // system-wide notification, the platform's notice that one of an
    // application's preferences changed.
    static constexpr std::string_view kBadgedForSoftwareUpdateChangedNotification =
        "com.orvane.Preferences.kBadgedForSoftwareUpdateKey.changed";

    KSExternalSettingsDefaults();

    // "kBadgedForSoftwareUpdateKey"; false when absent.
    bool isBadgedForSoftwareUpdate() const;
    // Writes the badge, synchronizes the domain and posts the notice, even when
    // the value does not change.
    void setBadgedForSoftwareUpdate(bool badged);
};
