#pragma once

#include <string_view>

// In-process notifications shared across the shell and the libraries beside it.

// The proximity sensor's state changed; the user info holds the state under
// kKSNotificationKeyState (non-zero: an object is near). No object.
inline constexpr std::string_view KSProximityDidChangeNotification = "KSProximityDidChangeNotification";

// The user-info key of a notification's state.
inline constexpr std::string_view kKSNotificationKeyState = "KSNotificationKeyState";

// Features are locked (or freed) for a remote lock; the user info holds the
// flag under kKSNotificationKeyState. No object.
inline constexpr std::string_view KSFeaturesShouldBeLockedForRemoteLockNotification =
    "KSFeaturesShouldBeLockedForRemoteLockNotification";

// The lock button, the home (menu) button was pressed, or the volume changed. No object.
inline constexpr std::string_view KSLockButtonPressedNotification = "KSLockButtonPressedNotification";
inline constexpr std::string_view KSMenuButtonPressedNotification = "KSMenuButtonPressedNotification";
inline constexpr std::string_view KSVolumeChangedNotification = "KSVolumeChangedNotification";
// The volume changed: its object (not its user info) is a dictionary holding
// the media volume (a float from 0 to 1) under this key.
inline constexpr std::string_view kKSNotificationKeyCurrentVolume = "KSNotificationKeyCurrentVolume";
// The side switch changed between the ringer and the rotation lock. No object.
inline constexpr std::string_view KSUIRingerSwitchBehaviorDidChangeNotification =
    "KSUIRingerSwitchBehaviorDidChangeNotification";

// An application's display: it will come to the front, it has left the
// front, it has launched (in the background, or activated in the front).
// Object: the application record; the user info holds the bundle identifier
// under kKSNotificationKeyDisplayIdentifier and, for will activate and did
// launch, whether it is (or launched) suspended under
// kKSNotificationKeyDisplaySuspended.
inline constexpr std::string_view KSDisplayWillActivateNotification = "KSDisplayWillActivateNotification";
inline constexpr std::string_view KSDisplayDidDeactivateNotification = "KSDisplayDidDeactivateNotification";
inline constexpr std::string_view KSDisplayDidLaunchNotification = "KSDisplayDidLaunchNotification";
inline constexpr std::string_view kKSNotificationKeyDisplayIdentifier = "KSNotificationKeyDisplayIdentifier";
inline constexpr std::string_view kKSNotificationKeyDisplaySuspended = "KSNotificationKeyDisplaySuspended";
// An application asked about the network before its launch. Object: the
// application record; user info: its bundle identifier under
// kKSNotificationKeyDisplayIdentifier.
inline constexpr std::string_view KSApplicationNetworkFlagsChangedNotification =
    "KSApplicationNetworkFlagsChangedNotification";

// The shell's Wi-Fi manager: the Wi-Fi device appeared or went, a new Wi-Fi
// device was adopted, Wi-Fi power was re-read. No object, no user info.
inline constexpr std::string_view KSWifiManagerDevicePresenceDidChangeNotification =
    "KSWifiManagerDevicePresenceDidChangeNotification";
inline constexpr std::string_view KSWifiManagerCurrentDeviceDidChangeNotification =
    "KSWifiManagerCurrentDeviceDidChangeNotification";
inline constexpr std::string_view KSWifiManagerPowerStateDidChangeNotification =
    "KSWifiManagerPowerStateDidChangeNotification";

// The headset button came up and the shell left it to the platform, alerts
// and calls; user info: kKSNotificationKeyHeadsetButtonLongPress (bool, the
// press lasted 0.75 s or more). No object.
inline constexpr std::string_view KSHeadsetButtonUpNotification = "KSHeadsetButtonUpNotification";
inline constexpr const char* kKSNotificationKeyHeadsetButtonLongPress = "KSNotificationKeyHeadsetButtonLongPress";
