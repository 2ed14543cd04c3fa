#pragma once

#include <string_view>

// Posted by the application, as object, when its active interface
// orientation changed; the user info says under
// TKApplicationRotateAnimatedUserInfoKey (a bool) whether windows turn with
// an animation.
inline constexpr std::string_view TKApplicationActiveInterfaceOrientationDidChangeNotification =
    "TKApplicationActiveInterfaceOrientationDidChangeNotification";
inline constexpr std::string_view TKApplicationRotateAnimatedUserInfoKey = "TKApplicationRotateAnimatedUserInfoKey";
