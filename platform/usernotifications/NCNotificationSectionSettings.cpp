/*
 * Keeps a set of section and sub-section pairs to hide and tests requests against it; a pair with
 * an empty sub-section stands for the whole section.
 */
#include "usernotifications/NCNotificationSectionSettings.h"

#include <algorithm>

bool NCNotificationHiddenSections::hide(const std::string& section, const std::string& subSection) {
    return _hidden.insert({section, subSection}).second;
}

// Takes out this one pair: showing a section again leaves its separately hidden sub-sections
// hidden.
bool NCNotificationHiddenSections::show(const std::string& section, const std::string& subSection) {
    return _hidden.erase({section, subSection}) > 0;
}

bool NCNotificationHiddenSections::hides(const NCNotificationRequestRef& request) const {
    if (_hidden.contains({request->sectionIdentifier(), std::string()})) {
        return true;
    }
    return std::any_of(request->subSectionIdentifiers().begin(), request->subSectionIdentifiers().end(),
                       [this, &request](const std::string& subSection) {
                           return _hidden.contains({request->sectionIdentifier(), subSection});
                       });
}
