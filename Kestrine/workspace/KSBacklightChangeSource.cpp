/*
 * Turns a backlight change source into its text and sorts physical sources from the rest. Both
 * functions depend on the enum's values, so a new source has to be considered in the table and in
 * the switch.
 */
#include "workspace/KSBacklightChangeSource.h"

#include <array>

std::optional<std::string> KSBacklightChangeSourceDescription(KSBacklightChangeSource source) {
    // Indexed by the source's value, so the order must match the enum: entry 8, "idle timer",
    // belongs to value 8. An entry too few would leave a null pointer at the end.
    static constexpr std::array<const char*, 29> names{
        "invalid",
        "programmatic",
        "home button",
        "lock button",
        "volume button",
        "other button",
        "keyboard",
        "fennick cover",
        "idle timer",
        "touch",
        "plugin",
        "car",
        "notification",
        "prox",
        "Veska",
        "boot",
        "pocket state",
        "external request",
        "external app request",
        "kestrine request",
        "lift to wake",
        "logout",
        "notification center",
        "AC power change",
        "charging accessory change",
        "restoring",
        "full screen alert",
        "language change",
        "unknown user event",
    };
    // The type is signed, so negatives are refused before the cast to an index. 28 passes and
    // gives "unknown user event"; 29 gives nothing.
    if (source < 0 || source >= static_cast<KSBacklightChangeSource>(names.size())) {
        return std::nullopt;
    }
    return names[static_cast<std::size_t>(source)];
}

bool KSBacklightChangeSourceIsPhysical(KSBacklightChangeSource source) {
    switch (source) {
    case KSBacklightChangeSourceHomeButton:
    case KSBacklightChangeSourceLockButton:
    case KSBacklightChangeSourceVolumeButton:
    case KSBacklightChangeSourceOtherButton:
    case KSBacklightChangeSourceKeyboard:
    case KSBacklightChangeSourceFennickCover:
    case KSBacklightChangeSourceTouch:
    case KSBacklightChangeSourceCar:
    case KSBacklightChangeSourceProx:
    case KSBacklightChangeSourcePocketState:
    case KSBacklightChangeSourceLiftToWake:
        return true;
    // Covers values outside the enum as well as the remaining sources.
    default:
        return false;
    }
}
