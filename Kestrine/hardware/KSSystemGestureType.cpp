#include "hardware/KSSystemGestureType.h"

#include <array>

std::string KSSystemGestureTypeDescription(KSSystemGestureType type) {
    static constexpr std::array<const char*, 15> touchNames{
        "None",
        "Show NotificationCenter",
        "Dismiss Banner",
        "Show ControlCenter",
        "Suspend App",
        "Switcher Slide Up",
        "Switch App",
        "Scene Resize",
        "Side App Reveal",
        "Side App Grabber Reveal",
        "Side App Overlay Dismiss",
        "Side Switcher Reveal",
        "Side Switcher Grabber Press",
        "Switcher Force Press",
        "Roadlink Banner Dismiss",
    };
    static constexpr std::array<const char*, 4> foyerNames{
        "Scroll Foyer",
        "Content Cancel Scroll Foyer",
        "Horizontal Cancel Scroll Foyer",
        "Edge Scroll Foyer",
    };
    if (type < touchNames.size()) {
        return touchNames[type];
    }
    if (type >= KSSystemGestureTypeScrollFoyer && type <= KSSystemGestureTypeEdgeScrollFoyer) {
        return foyerNames[type - KSSystemGestureTypeScrollFoyer];
    }
    return "Unknown";
}
