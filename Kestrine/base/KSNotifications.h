#pragma once

#include <memory>
#include <string_view>

// The count of significant animations (those during which the shell defers
// heavy work), significant time changes, the lock bit, a tap on the status bar, a change of what is in
// front, and the search-overlay notifications of the home
// screen. All are posted in-process, without an object unless said. Main thread only.

inline constexpr std::string_view KSSignificantAnimationWillBeginNotification =
    "KSSignificantAnimationWillBeginNotification";
inline constexpr std::string_view KSSignificantAnimationDidEndNotification =
    "KSSignificantAnimationDidEndNotification";

// A change of the clock, the time zone or the day that may move what a clock or
// a date shows.
inline constexpr std::string_view KSSignificantTimeChangedNotification =
    "KSSignificantTimeChangedNotification";
// Its user info when one of the shell's own timers (midnight, a daylight-saving
// change, a new time zone) posted it: boxed true. A change of the platform's
// clock posts it without user info.
inline constexpr std::string_view KSSignificantTimeChangeWasMidnight = "KSSignificantTimeChangeWasMidnight";
// The same news for other processes, system-wide, without payload.
inline constexpr std::string_view KSSystemSignificantTimeChangeNotification = "SignificantTimeChangeNotification";

// Posted by the lock screen manager on every change of the lock bit, with the
// bit under kKSNotificationKeyDeviceLockState.
inline constexpr std::string_view KSDeviceLockStateChangedNotification =
    "KSDeviceLockStateChangedNotification";
inline constexpr std::string_view kKSNotificationKeyDeviceLockState = "kKSNotificationKeyDeviceLockState";

// Posted by the search's isolation tank when the host of its content moves on
// the screen, with the tank window as object and the host's rect on the
// screen ("x", "y", "width", "height") under
// "KSIsolationTankRectInScreenSpaceKey".
inline constexpr std::string_view KSIsolationTankRectDidChangeNotification = "KSIsolationTankRectDidChangeNotification";
inline constexpr std::string_view KSIsolationTankRectInScreenSpaceKey = "KSIsolationTankRectInScreenSpaceKey";
// Posted by the voice assistant's controller (no object) after every change of
// its plug-in's visibility.
inline constexpr std::string_view KSAssistantVisibilityDidChangeNotification =
    "KSAssistantVisibilityDidChangeNotification";
// Posted by the application object, with the event as object, when the status bar is tapped.
inline constexpr const char* KSApplicationStatusBarWasTappedNotification =
    "KSApplicationStatusBarWasTappedNotification";
// Posted by the application object when what is in front changed; the alert
// or application now in front is under KSFrontmostDisplayKey.
inline constexpr std::string_view KSFrontmostDisplayChangedNotification = "KSFrontmostDisplayChangedNotification";
inline constexpr std::string_view KSFrontmostDisplayKey = "KSFrontmostDisplayKey";

inline constexpr std::string_view KSQuesaWillAppearInHomeScreenViewNotification =
    "KSQuesaWillAppearInHomeScreenViewNotification";
inline constexpr std::string_view KSQuesaWillDismissInHomeScreenViewNotification =
    "KSQuesaWillDismissInHomeScreenViewNotification";
inline constexpr std::string_view KSQuesaDidAppearInHomeScreenViewNotification =
    "KSQuesaDidAppearInHomeScreenViewNotification";
inline constexpr std::string_view KSQuesaDidDismissInHomeScreenViewNotification =
    "KSQuesaDidDismissInHomeScreenViewNotification";

bool KSSignificantAnimationInProgress();
// The first of overlapping significant animations posts the will-begin notification.
void KSNoteSignificantAnimationWillBegin();
// The last to end posts the did-end notification; ending more than began is a
// programming error.
void KSNoteSignificantAnimationDidEnd();
// The same count for a beginning whose end may come after the shell that
// counted it has gone (an animation controller released after the shell
// exited): the answer of the beginning ends it, and ends nothing once the
// count it was added to is gone.
using KSSignificantAnimationToken = std::weak_ptr<void>;
KSSignificantAnimationToken KSBeginSignificantAnimation();
void KSEndSignificantAnimation(const KSSignificantAnimationToken& token);

void KSPostQuesaWillAppearInHomeScreenView();
void KSPostQuesaWillDismissInHomeScreenView();
void KSPostQuesaDidAppearInHomeScreenView();
void KSPostQuesaDidDismissInHomeScreenView();

// The backlight's news, for the areas that follow the screen without driving it.
// Posted (no object) on every blank-state set.
inline constexpr std::string_view KSBlankScreenStateChangeNotification =
    "KSBlankScreenStateChangeNotification";
// Posted by the backlight controller when a fade of the backlight has run.
inline constexpr std::string_view KSBacklightFadeFinishedNotification = "KSBacklightFadeFinishedNotification";

// An application is about to open a URL; the user info holds the URL under
// kKSNotificationKeyApplicationURL and the bundle identifier under
// kKSNotificationKeyDisplayIdentifier. No object.
inline constexpr std::string_view KSApplicationURLWillOpenNotification = "KSApplicationURLWillOpenNotification";
inline constexpr std::string_view kKSNotificationKeyApplicationURL = "KSNotificationKeyApplicationURL";

// Posted in process (no object) by the UI controller when the device goes on or off external power.
inline constexpr const char* KSUIACStatusChangedNotification = "KSUIACStatusChangedNotification";
// Posted in process (no object) when an unsupported charger is connected or taken away.
inline constexpr const char* KSUIUnsupportedChargingAccessoryStatusChangedNotification =
    "KSUIUnsupportedChargingAccessoryStatusChangedNotification";
// Posted in process (no object) when a power source that cannot charge
// the battery is connected or taken away.
inline constexpr const char* KSUIBatteryNotChargingStatusChangedNotification =
    "KSUIBatteryNotChargingStatusChangedNotification";
// Posted in process (no object) when a charging accessory is connected or taken away.
inline constexpr const char* KSUIExternalChargeAccessoryConnectedStatusChangedNotification =
    "KSUIExternalChargeAccessoryConnectedStatusChangedNotification";
