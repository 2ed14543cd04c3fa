#pragma once

#include <string_view>

// Posted in process, with the plug-in as object, once a lock-screen plug-in
// has been disabled.
inline constexpr std::string_view KSLockScreenPluginWasDisabledNotification =
    "KSLockScreenPluginWasDisabledNotification";
