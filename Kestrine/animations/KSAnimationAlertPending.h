#pragma once

#include <string_view>

// An animation that will animate asks that alert items wait while it runs,
// and lets them go when it ends: in-process notifications with no object and
// the animation's identifier under kKSAnimationAlertPendingReasonKey, which
// the alert items controller follows. Posted on the main thread.
inline constexpr std::string_view KSAnimationWillHoldAlertItemsNotification = "KSAnimationWillHoldAlertItemsNotification";
inline constexpr std::string_view KSAnimationDidReleaseAlertItemsNotification =
    "KSAnimationDidReleaseAlertItemsNotification";
inline constexpr std::string_view kKSAnimationAlertPendingReasonKey = "reason";
