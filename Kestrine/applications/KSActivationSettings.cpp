/*
 * Gives the activation record its key names and its one special description. The table goes to the
 * base record in the constructor, and the override replaces the text of a URL with a redacted
 * form, leaving other values to the default.
 */
#include "applications/KSActivationSettings.h"

#include "welkin/WKSOpenURLAction.h"

#include <array>
#include <string_view>

namespace {

// Indexed by key, so the order must match the constants in the header: entry 6 is "url" and
// kKSAppActivationSettingURL is 6. The compiler rejects a 65th name, but with a name missing it
// fills the end with empty views and the names after the gap shift by one key.
constexpr std::array<std::string_view, 64> kKeyNames = {
    "notASetting",
    "noAnimate",
    "animationDurationForOthersSuspension",
    "homeScreenSnapshot",
    "suspended",
    "seo",
    "url",
    "eventOnly",
    "safe",
    "animateWithoutPNG",
    "animatePreviousWithoutPNG",
    "preferSceneSnapshots",
    "animateLiveContentASAP",
    "animationDelay",
    "reverseAnimation",
    "sourceIdentifier",
    "annotation",
    "launchOptions",
    "launchImageName",
    "userLaunchEventTime",
    "classicOverride",
    "appLink",
    "appLinkState",
    "escapingAppLink",
    "breadcrumbSourceIdentifier",
    "breadcrumbNavigationAction",
    "quesaVisible",
    "todayViewVisible",
    "bannerLongLookVisible",
    "processLaunchIntent",
    "fromHomeScreen",
    "fromLocked",
    "fromPellis",
    "fromBanner",
    "fromBulletinList",
    "fromAssistant",
    "fromCorvid",
    "fromCC",
    "fromIconWithLeafIdentifier",
    "fromLockScreenBottomCorner",
    "fromSystemGesture",
    "fromQuesa",
    "fromBreadcrumb",
    "fromCommandTab",
    "fromSystemServiceRequest",
    "fromTrustedSystemServiceRequest",
    "fromShortcutItem",
    "fromWidget",
    "fromNotificationContentExtension",
    "asNowPlaying",
    "launchForegroundUnderLockScreen",
    "ignoringOcclusionsReason",
    "mainSceneDisplayItem",
    "veskaPellisAppSuggestion",
    "pinSideApp",
    "resizeSideAppNarrow",
    "resizeSideAppLarge",
    "dontResetSwitchAppList",
    "animateOthersSuspension",
    "dimScreen",
    "fromDeactivatingAlert",
    "asPanel",
    "animationStartForOthersSuspension",
    "animationDuration",
};

} // namespace

KSActivationSettings::KSActivationSettings() : KSSettingsRecord(kKeyNames) {}

std::optional<std::string> KSActivationSettings::valueDescriptionForFlagObjectOfSetting(
    [[maybe_unused]] SWSettingFlag flag, const Value& object, SWSettingKey setting) const {
    // Both conditions count: a URL key holding something other than a string gets no special
    // description.
    if (setting == kKSAppActivationSettingURL && object.isString()) {
        return WKSRedactedURLDescription(object.stringValue(""));
    }
    // Means there is no special text for this value, not that the value is empty.
    return std::nullopt;
}
