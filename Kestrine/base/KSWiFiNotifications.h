#pragma once

#include <string_view>

// Posted in process, on the main queue and without an object, by the shell's
// Wi-Fi manager when Wi-Fi may have become, or stopped being, the primary
// network interface; telephony then reads again what carries the data.
inline constexpr std::string_view KSWifiManagerPrimaryInterfaceMayHaveChangedNotification =
    "KSWifiManagerPrimaryInterfaceMayHaveChangedNotification";
