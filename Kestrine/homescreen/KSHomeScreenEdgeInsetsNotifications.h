#pragma once

#include <string_view>

// Posted on the default in-process centre, with no object, when what the
// home screen covers at the screen's edges changes, so that floating video
// keeps clear of it: "bottom" is the height the dock covers, "top" (only when
// search moved too) what search covers at the top, and "duration" the
// seconds the change takes, all numbers.
inline constexpr std::string_view KSHomeScreenEdgeInsetsWillChangeNotification =
    "KSHomeScreenEdgeInsetsWillChangeNotification";
inline constexpr std::string_view KSHomeScreenEdgeInsetsTopKey = "top";
inline constexpr std::string_view KSHomeScreenEdgeInsetsBottomKey = "bottom";
inline constexpr std::string_view KSHomeScreenEdgeInsetsDurationKey = "duration";
