/*
 * Holds the printable names of the deactivation keys and passes them to the base record when a
 * settings object is built.
 */
#include "applications/KSDeactivationSettings.h"

#include <array>
#include <string_view>

namespace {

// A key's number is its index here: key 14 prints as "appAnimationStart". Inserting a name midway
// would shift those after it.
constexpr std::array<std::string_view, 16> kDeactivationKeyNames = {
    "notASetting",
    "appAnimationDuration",
    "appAnimationDelay",
    "appForceQuitFromSwitcher",
    "appViaSystemGesture",
    "appToAppSystemGesture",
    "appToIconWithLeafIdentifier",
    "alertEventOnly",
    "alertAfterNextLaunch",
    "alertAnimationDelayForOthersActivation",
    "alertAnimateOthersResumption",
    "alertDismissalRequested",
    "alertDisableAnimating",
    "alertDeactivatingLockScreenInBackground",
    "appAnimationStart",
    "animationDurationForOthersActivation",
};

} // namespace

KSDeactivationSettings::KSDeactivationSettings() : KSSettingsRecord(kDeactivationKeyNames) {}
