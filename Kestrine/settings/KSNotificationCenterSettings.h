#pragma once

#include "settings/KSUISettingsSubclass.h"

// The tunable settings of the notification centre. So far it has no values of its own.
class KSNotificationCenterSettings : public KSUISettingsSubclass<KSNotificationCenterSettings> {
public:
    // Does not call KSUISettings's, so the object does not follow prototyping changes.
    void setDefaultValues() override {}
};
