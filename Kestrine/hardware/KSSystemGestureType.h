#pragma once

#include <cstdint>
#include <string>

// The number under which every system gesture and hardware-button recognizer
// is registered with its display's system gesture manager. 1-14 and 31-34 are
// touch gestures; 15-30 are the home, lock and combination button recognizers.
using KSSystemGestureType = std::uint64_t;

enum : KSSystemGestureType {
    KSSystemGestureTypeNone = 0,
    KSSystemGestureTypeShowNotificationCenter = 1,
    KSSystemGestureTypeDismissBanner = 2,
    KSSystemGestureTypeShowControlCenter = 3,
    KSSystemGestureTypeSuspendApp = 4,
    KSSystemGestureTypeSwitcherSlideUp = 5,
    KSSystemGestureTypeSwitchApp = 6,
    KSSystemGestureTypeSceneResize = 7,
    KSSystemGestureTypeSideAppReveal = 8,
    KSSystemGestureTypeSideSwitcherReveal = 11,
    KSSystemGestureTypeSideSwitcherGrabberPress = 12,
    KSSystemGestureTypeSwitcherForcePress = 13,
    KSSystemGestureTypeRoadlinkBannerDismiss = 14,
    KSSystemGestureTypeFirstButton = 15,
    KSSystemGestureTypeLastButton = 30,
    KSSystemGestureTypeScrollFoyer = 31,
    KSSystemGestureTypeContentCancelScrollFoyer = 32,
    KSSystemGestureTypeHorizontalCancelScrollFoyer = 33,
    KSSystemGestureTypeEdgeScrollFoyer = 34,
};

// "Show NotificationCenter", "Dismiss Banner", ... "Edge Scroll Foyer";
// "Unknown" for the button types and every value above 34.
std::string KSSystemGestureTypeDescription(KSSystemGestureType type);
