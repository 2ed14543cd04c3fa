#pragma once

#include "foundation/Logger.h"
#include "kestrineservices/KSLoggingSubsystem.h"

#include <string_view>

// The shell's log categories, one accessor per area. Each handle is made on
// first use and kept; the accessors are safe from any thread. The common
// category (KSLogCommon) and the subsystem name come from the shell's
// services library.

// The subsystem of the three hardware-button categories.
inline constexpr std::string_view KSButtonsLoggingSubsystem = "com.orvane.Kestrine.buttons";

// Under KSLoggingSubsystem:
Logger& KSLogAppResize();
Logger& KSLogIcon();
Logger& KSLogSceneResize();
Logger& KSLogLockScreenHint();
Logger& KSLogMotionGesture();
Logger& KSLogAlarm();
Logger& KSLogBanner();
Logger& KSLogSound();
Logger& KSLogUserSession();
Logger& KSLogStatusBarish();
Logger& KSLogSoftwareUpdate();
Logger& KSLogBacklight();
Logger& KSLogAlertItems();
Logger& KSLogAlertItemStack();
Logger& KSLogAlertItemUserNotifications();
Logger& KSLogLiftToWake();
Logger& KSLogThermal();
Logger& KSLogSystemGesture();
Logger& KSLogSystemGestureDetail();
Logger& KSLogSystemGestureControlCenter();
Logger& KSLogSystemGestureNotificationCenter();
Logger& KSLogSystemGestureBannerDismiss();
Logger& KSLogSystemGestureScrunch();
Logger& KSLogSystemGestureAppSwitcher();
Logger& KSLogSystemGestureSwitchApp();
Logger& KSLogFoyer();
Logger& KSLogLockScreenTesselHomeButtonPasscodeRecognizer();
Logger& KSLogFoyerShimraRecognizer();
Logger& KSLogFoyerHostedAppViewController();
Logger& KSLogIdleTimer();
Logger& KSLogFoyerScrollGestures();
Logger& KSLogLockScreenTesselUnlockBehaviors();
Logger& KSLogLockScreenTesselCoordinator();
Logger& KSLogLockScreenTesselCardfoldPreArm();
Logger& KSLogWallpaper();

// Under KSButtonsLoggingSubsystem:
Logger& KSLogHome();
Logger& KSLogLock();
Logger& KSLogVolume();
