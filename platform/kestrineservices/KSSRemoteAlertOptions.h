#pragma once

#include <string_view>

// The remote-alert facility: the identifier the shell registers it under,
// and the keys of the options dictionary of a remote alert's request (with
// the kind of value each holds).
inline constexpr std::string_view KSSRemoteAlertServiceIdentifier =
    "com.orvane.kestrine.remote-alert-service";

inline constexpr std::string_view KSSUIRemoteAlertOptionViewControllerClass = "viewControllerClass"; // string
inline constexpr std::string_view KSSUIRemoteAlertOptionImpersonatesApplicationBundleID =
    "impersonatesApplicationBundleID"; // string
inline constexpr std::string_view KSSUIRemoteAlertOptionDismissWithHomeButton =
    "dismissWithHomeButton";                                                                           // flag
inline constexpr std::string_view KSSUIRemoteAlertOptionWantsWallpaperTunnel = "wantsWallpaperTunnel"; // flag
inline constexpr std::string_view KSSUIRemoteAlertOptionDismissalAnimationStyle =
    "dismissalAnimationStyle"; // number
inline constexpr std::string_view KSSUIRemoteAlertOptionLaunchingInterfaceOrientation =
    "launchingInterfaceOrientation"; // number
inline constexpr std::string_view KSSUIRemoteAlertOptionInitialBackgroundStyle =
    "initialBackgroundStyle"; // number
inline constexpr std::string_view KSSUIRemoteAlertOptionHasTranslucentBackground =
    "hasTranslucentBackground";                                                                        // flag
inline constexpr std::string_view KSSUIRemoteAlertOptionSuppressVeska = "suppressVeska";               // flag
inline constexpr std::string_view KSSUIRemoteAlertOptionActivateForAssistant = "activateForAssistant"; // flag
inline constexpr std::string_view KSSUIRemoteAlertOptionStatusBarStyle = "statusBarStyle"; // number
inline constexpr std::string_view KSSUIRemoteAlertOptionUserInfo = "userInfo";             // dictionary
inline constexpr std::string_view KSSUIRemoteAlertOptionActivityContinuationIdentifier =
    "activityContinuationIdentifier"; // UUID string
inline constexpr std::string_view KSSUIRemoteAlertOptionDisableFadeInAnimation =
    "disableFadeInAnimation"; // flag
// What the workspace's remote-alert activation reads besides the adapter's options.
inline constexpr std::string_view KSSUIRemoteAlertOptionCarDisplay = "carDisplay";                 // flag
inline constexpr std::string_view KSSUIRemoteAlertOptionDisableAnimatedTransition =
    "disableAnimatedTransition"; // flag
inline constexpr std::string_view KSSUIRemoteAlertOptionLaunchingObscured = "launchingObscured";   // flag
inline constexpr std::string_view KSSUIRemoteAlertOptionReturnFromLockScreen = "returnFromLockScreen"; // flag
inline constexpr std::string_view KSSUIRemoteAlertOptionPerformDeferredUIUnlock =
    "performDeferredUIUnlock"; // flag
inline constexpr std::string_view KSSUIRemoteAlertOptionEndingCallForUILock = "endingCallForUILock"; // flag
// What the in-call alert manager adds for its alert.
inline constexpr std::string_view KSSUIRemoteAlertOptionActivateFromStatusBarTap =
    "activateFromStatusBarTap"; // flag
// A notification name that stands for none.
inline constexpr std::string_view KSSUINullNotificationName = "KSSUINullNotificationName";
inline constexpr std::string_view KSSUIRemoteAlertOptionCustomActivationReason =
    "customActivationReason"; // string
