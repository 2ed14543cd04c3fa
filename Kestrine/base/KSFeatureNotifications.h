#pragma once

#include <string_view>

// The news one feature area posts for others that follow it without
// including the poster's area: search's visibility, the notification centre's
// coming and going and the requests to it, the home screen's downloads and its
// icons' editing and folders, the assistant, the car connection, Wi-Fi as the
// data interface, the aggregate lock state, the lock screen's locks and the
// user's rotation lock. All are posted in-process on the default centre. Main
// thread only.

// Posted by search when it has presented or dismissed; the user info is
// whether it shows now (a boolean). No object.
inline constexpr std::string_view KSSearchControllerVisibilityDidChangeNotification =
    "KSSearchControllerVisibilityDidChange";

// Posted by the notification centre's controller (its object) as it begins to
// come down.
inline constexpr std::string_view KSNotificationCenterControllerWillPresentNotification =
    "KSNotificationCenterControllerWillPresent";
// Posted by the notification centre's controller (its object) once it has gone
// up.
inline constexpr std::string_view KSNotificationCenterControllerDidDismissNotification =
    "KSNotificationCenterControllerDidDismissNotification";
// Posted (no object) by a part of the shell that needs the notification centre
// out of the way: the notification centre, when there is one, closes, animated.
inline constexpr std::string_view KSNotificationCenterDismissRequestNotification =
    "KSNotificationCenterDismissRequestNotification";

// Posted by the home screen's placeholder controller when the application
// library's placeholders start or stop using the network; the controller is the
// object, no user info.
inline constexpr std::string_view KSApplicationPlaceholdersNetworkUsageDidChangeNotification =
    "KSApplicationPlaceholdersNetworkUsageDidChangeNotification";

// Posted by the home screen's icon controller, without object, on every change
// of editing mode, and as a folder begins to open.
inline constexpr std::string_view KSIconEditingStateChangedNotification = "KSIconEditingStateChangedNotification";
inline constexpr std::string_view KSIconOpenFolderChangedNotification = "KSIconOpenFolderChangedNotification";

// Posted by the assistant (no object) after every change of whether its
// plug-in runs.
inline constexpr std::string_view KSAssistantIsRunningDidChangeNotification =
    "KSAssistantIsRunningDidChangeNotification";

// Posted by the car screen manager, without an object, whenever a car may have
// connected, begun to connect, or gone.
inline constexpr std::string_view KSRoadlinkConnectedStatusChangedNotificationName =
    "KSRoadlinkConnectedStatusChangedNotificationName";

// Posted by the lock's state aggregator (no object) on every change of the
// aggregate lock state, with the new bits under KSAggregateLockStateKey
// (KSLockStateAggregator's kUILocked, kPasscodeLocked, kBlocked).
inline constexpr std::string_view KSAggregateLockStateDidChangeNotification =
    "KSAggregateLockStateDidChangeNotification";
inline constexpr std::string_view KSAggregateLockStateKey = "KSAggregateLockStateKey";

// Posted by the lock screen manager (no object) before and after every lock
// through the lock path.
inline constexpr std::string_view KSLockScreenUIWillLockNotification = "KSLockScreenUIWillLockNotification";
inline constexpr std::string_view KSLockScreenUIDidLockNotification = "KSLockScreenUIDidLockNotification";

// Posted in process, on the main queue and without an object, by the shell's
// Wi-Fi manager when Wi-Fi may have become, or stopped being, the primary
// network interface; telephony then reads again what carries the data.
inline constexpr std::string_view KSWifiManagerPrimaryInterfaceMayHaveChangedNotification =
    "KSWifiManagerPrimaryInterfaceMayHaveChangedNotification";

// Posted by the orientation lock manager (its object) when the user's rotation
// lock changes; never for override changes.
inline constexpr std::string_view KSOrientationLockChangedNotification =
    "KSOrientationLockChangedNotification";

// Posted in process, without an object, by the older lock screen (its notification list, or the lock screen
// as it goes) when the bulletins it listed have been seen; the banners' controllers mark them read.
inline constexpr const char* KSMarkLockedBulletinsAsReadNotification =
    "KSMarkLockedBulletinsAsReadNotification";
