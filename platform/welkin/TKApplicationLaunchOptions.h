#pragma once

#include <string_view>

// Keys of the launch options an application is handed with a request to open it.

// The application-link open strategy changed (bool).
inline constexpr std::string_view TKApplicationLaunchOptionsAppLinkOpenStrategyChangedKey =
    "TKApplicationLaunchOptionsAppLinkOpenStrategyChangedKey";
// The browser opens the link in the tab it already shows (bool).
inline constexpr std::string_view TKApplicationLaunchOptionsBrowserReuseTabKey =
    "TKApplicationLaunchOptionsBrowserReuseTabKey";
// The bundle identifier of the application the request came from (string).
inline constexpr std::string_view TKApplicationLaunchOptionsSourceApplicationKey =
    "TKApplicationLaunchOptionsSourceApplicationKey";
// The identifier of a background URL session whose events wake the application (string).
inline constexpr std::string_view TKApplicationLaunchOptionsURLSessionKey = "TKApplicationLaunchOptionsURLSessionKey";
