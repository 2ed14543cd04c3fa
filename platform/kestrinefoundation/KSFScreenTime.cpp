#include "kestrinefoundation/KSFScreenTime.h"

#include "foundation/NotificationCenter.h"
#include "foundation/Value.h"

#include <map>

std::optional<std::string> KSFScreenTimeNameForCategoryContext(KSFScreenTimeCategory category,
                                                               std::string_view contextName) {
    static const std::map<KSFScreenTimeCategory, std::string_view> names{
        {1, "Other"},       {2, "HomeScreen"},    {3, "Application"},
        {4, "AppSwitcher"}, {5, "ControlCenter"}, {7, "NotificationCenter"},
        {8, "Search"},      {9, "LockScreen"},    {10, "MediaControls"},
        {11, "Camera"},     {13, "IncomingCall"}, {14, "Assistant"},
        {15, "Passcode"}};
    const auto found = names.find(category);
    if (found == names.end()) {
        return std::nullopt;
    }
    return std::string(found->second) + "." + std::string(contextName);
}

void KSFScreenTimePostExternalChangeNotification(KSFScreenTimeCategory category) {
    NotificationCenter::defaultCenter()->post(
        std::string(KSFScreenTimeExternalChangeNotification), nullptr,
        Value{{std::string(kKSFScreenTimeCategoryKey), Value(category)}});
}
