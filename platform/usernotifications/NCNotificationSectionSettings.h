#pragma once

#include "usernotifications/NCNotificationRequest.h"

#include <set>
#include <string>
#include <utility>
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

// The sections and sub-sections a notification list keeps out of sight: a
// request is hidden when its section, or one of its sub-sections, is.
class NCNotificationHiddenSections {
public:
    // Each answers whether anything changed.
    bool hide(const std::string& section, const std::string& subSection);
    bool show(const std::string& section, const std::string& subSection);
    bool hides(const NCNotificationRequestRef& request) const;

private:
    std::set<std::pair<std::string, std::string>> _hidden;
};
