#pragma once

#include <string_view>

// The launch origins (the launch-origin option of a request to open an
// application) of what the notification libraries show beside banners and
// lists: a widget, and a notification's content extension.
inline constexpr std::string_view NCLaunchOriginWidget = "NCLaunchOriginWidget";
inline constexpr std::string_view UNLaunchOriginNotificationContentExtension =
    "UNLaunchOriginNotificationContentExtension";
