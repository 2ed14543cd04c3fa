#pragma once

#include <string>
#include <vector>

// The user's settings for the notifications of one section (an application),
// or of one of its sub-sections.
struct NCNotificationSectionSettings {
    std::string sectionIdentifier;
    // Empty for the section itself.
    std::string subSectionIdentifier;
    bool notificationsEnabled = true;
    bool showsInNotificationCenter = true;
    bool showsInLockScreen = true;
    std::vector<NCNotificationSectionSettings> subSectionSettings;
};
