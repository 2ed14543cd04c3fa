#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Where screen-on time is spent, by category number (0 locked, 1 another
// alert, 2 home screen, 3 application, 4 application switcher, 5 control
// centre, 7 notification centre, 8 search, 9 lock screen, 10 media controls,
// 11 lock-screen camera, 12 media controls blocked, 13 incoming call over the
// lock screen, 14 assistant over the lock screen, 15 passcode entry).
using KSFScreenTimeCategory = std::int32_t;

// Posted (no object) with the new category under kKSFScreenTimeCategoryKey.
inline constexpr std::string_view KSFScreenTimeExternalChangeNotification =
    "KSFScreenTimeExternalChangeNotification";
inline constexpr std::string_view kKSFScreenTimeCategoryKey = "category";

// The category's counter name for a context: "<Category>.<context>"
// ("LockScreen.lockscreen"); nothing for the categories that have no name
// (0 and 12 and the unknown ones).
std::optional<std::string> KSFScreenTimeNameForCategoryContext(KSFScreenTimeCategory category,
                                                               std::string_view contextName);
// Tells whoever follows screen time of the new category.
void KSFScreenTimePostExternalChangeNotification(KSFScreenTimeCategory category);
