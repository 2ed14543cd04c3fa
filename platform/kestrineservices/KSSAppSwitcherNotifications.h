#pragma once

#include <string_view>

// Distributed notifications the shell's switcher posts for other processes.

// Posted when the user quits an application from the switcher; its object is
// the application's bundle identifier.
inline constexpr std::string_view kKSSAppSwitcherQuitAppNotification = "com.orvane.kestrine.appswitcher.quitapp";
