/*
 * Gives each area of the shell its own logger, reached through a function. Each function looks its
 * logger up by subsystem and category on its first call, keeps the reference in a local static and
 * returns that same reference from then on. The category is the function's name without "KSLog",
 * and messages are told apart by it. The loggers of the hardware buttons, at the end, use a
 * subsystem of their own.
 */
#include "base/KSLog.h"

Logger& KSLogAppResize() {
    // The language runs this initialiser once, even when several threads make the first call
    // together; the others wait for it. The static holds a reference, so nothing is copied and the
    // caller gets the logger itself.
    static Logger& logger = Logger::forSubsystemCategory(KSLoggingSubsystem, "AppResize");
    return logger;
}

Logger& KSLogIcon() {
    // Each function has its own static of this name, so the lookups are independent: a logger that
    // is never asked for is never looked up here.
    static Logger& logger = Logger::forSubsystemCategory(KSLoggingSubsystem, "Icon");
    return logger;
}

Logger& KSLogSceneResize() {
    static Logger& logger = Logger::forSubsystemCategory(KSLoggingSubsystem, "SceneResize");
    return logger;
}

Logger& KSLogLockScreenHint() {
    static Logger& logger = Logger::forSubsystemCategory(KSLoggingSubsystem, "LockScreenHint");
    return logger;
}

Logger& KSLogMotionGesture() {
    static Logger& logger = Logger::forSubsystemCategory(KSLoggingSubsystem, "MotionGesture");
    return logger;
}

Logger& KSLogAlarm() {
    static Logger& logger = Logger::forSubsystemCategory(KSLoggingSubsystem, "Alarm");
    return logger;
}

Logger& KSLogBanner() {
    static Logger& logger = Logger::forSubsystemCategory(KSLoggingSubsystem, "Banner");
    return logger;
}

Logger& KSLogSound() {
    static Logger& logger = Logger::forSubsystemCategory(KSLoggingSubsystem, "Sound");
    return logger;
}

Logger& KSLogUserSession() {
    static Logger& logger = Logger::forSubsystemCategory(KSLoggingSubsystem, "UserSession");
    return logger;
}

Logger& KSLogStatusBarish() {
    static Logger& logger = Logger::forSubsystemCategory(KSLoggingSubsystem, "StatusBarish");
    return logger;
}

Logger& KSLogSoftwareUpdate() {
    static Logger& logger = Logger::forSubsystemCategory(KSLoggingSubsystem, "SoftwareUpdate");
    return logger;
}

Logger& KSLogBacklight() {
    static Logger& logger = Logger::forSubsystemCategory(KSLoggingSubsystem, "Backlight");
    return logger;
}

// The three alert item loggers are separate categories, so a message sent to this one doesn't
// appear under "AlertItemStack" or "AlertItemUserNotifications".
Logger& KSLogAlertItems() {
    static Logger& logger = Logger::forSubsystemCategory(KSLoggingSubsystem, "AlertItems");
    return logger;
}

Logger& KSLogAlertItemStack() {
    static Logger& logger = Logger::forSubsystemCategory(KSLoggingSubsystem, "AlertItemStack");
    return logger;
}

Logger& KSLogAlertItemUserNotifications() {
    static Logger& logger = Logger::forSubsystemCategory(KSLoggingSubsystem, "AlertItemUserNotifications");
    return logger;
}

Logger& KSLogLiftToWake() {
    static Logger& logger = Logger::forSubsystemCategory(KSLoggingSubsystem, "LiftToWake");
    return logger;
}

Logger& KSLogThermal() {
    static Logger& logger = Logger::forSubsystemCategory(KSLoggingSubsystem, "Thermal");
    return logger;
}

Logger& KSLogSystemGesture() {
    static Logger& logger = Logger::forSubsystemCategory(KSLoggingSubsystem, "SystemGesture");
    return logger;
}

// Detail is a category beside "SystemGesture", not a level within it, so the two can be filtered
// apart.
Logger& KSLogSystemGestureDetail() {
    static Logger& logger = Logger::forSubsystemCategory(KSLoggingSubsystem, "SystemGestureDetail");
    return logger;
}

// From here each system gesture has a category of its own. The shared prefix is only part of the
// string; nothing here links these loggers to the one for "SystemGesture".
Logger& KSLogSystemGestureControlCenter() {
    static Logger& logger = Logger::forSubsystemCategory(KSLoggingSubsystem, "SystemGestureControlCenter");
    return logger;
}

Logger& KSLogSystemGestureNotificationCenter() {
    static Logger& logger =
        Logger::forSubsystemCategory(KSLoggingSubsystem, "SystemGestureNotificationCenter");
    return logger;
}

Logger& KSLogSystemGestureBannerDismiss() {
    static Logger& logger = Logger::forSubsystemCategory(KSLoggingSubsystem, "SystemGestureBannerDismiss");
    return logger;
}

Logger& KSLogSystemGestureScrunch() {
    static Logger& logger = Logger::forSubsystemCategory(KSLoggingSubsystem, "SystemGestureScrunch");
    return logger;
}

Logger& KSLogSystemGestureAppSwitcher() {
    static Logger& logger = Logger::forSubsystemCategory(KSLoggingSubsystem, "SystemGestureAppSwitcher");
    return logger;
}

Logger& KSLogSystemGestureSwitchApp() {
    static Logger& logger = Logger::forSubsystemCategory(KSLoggingSubsystem, "SystemGestureSwitchApp");
    return logger;
}

Logger& KSLogWallpaper() {
    static Logger& logger = Logger::forSubsystemCategory(KSLoggingSubsystem, "Wallpaper");
    return logger;
}

Logger& KSLogFoyer() {
    static Logger& logger = Logger::forSubsystemCategory(KSLoggingSubsystem, "Foyer");
    return logger;
}

Logger& KSLogFoyerShimraRecognizer() {
    static Logger& logger = Logger::forSubsystemCategory(KSLoggingSubsystem, "FoyerShimraRecognizer");
    return logger;
}

Logger& KSLogFoyerHostedAppViewController() {
    static Logger& logger = Logger::forSubsystemCategory(KSLoggingSubsystem, "FoyerHostedAppViewController");
    return logger;
}

Logger& KSLogIdleTimer() {
    static Logger& logger = Logger::forSubsystemCategory(KSLoggingSubsystem, "IdleTimer");
    return logger;
}

Logger& KSLogFoyerScrollGestures() {
    static Logger& logger = Logger::forSubsystemCategory(KSLoggingSubsystem, "FoyerScrollGestures");
    return logger;
}

// The Tessel loggers stay in the general subsystem with the rest of the lock screen's, and are
// told apart from "LockScreenHint" by category alone.
Logger& KSLogLockScreenTesselUnlockBehaviors() {
    static Logger& logger = Logger::forSubsystemCategory(KSLoggingSubsystem, "LockScreenTesselUnlockBehaviors");
    return logger;
}

Logger& KSLogLockScreenTesselCoordinator() {
    static Logger& logger = Logger::forSubsystemCategory(KSLoggingSubsystem, "LockScreenTesselCoordinator");
    return logger;
}

Logger& KSLogLockScreenTesselCardfoldPreArm() {
    static Logger& logger = Logger::forSubsystemCategory(KSLoggingSubsystem, "LockScreenTesselCardfoldPreArm");
    return logger;
}

Logger& KSLogLockScreenTesselHomeButtonPasscodeRecognizer() {
    static Logger& logger =
        Logger::forSubsystemCategory(KSLoggingSubsystem, "LockScreenTesselHomeButtonPasscodeRecognizer");
    return logger;
}

// From here the subsystem is KSButtonsLoggingSubsystem; a filter on KSLoggingSubsystem alone
// doesn't select these loggers.
Logger& KSLogHome() {
    static Logger& logger = Logger::forSubsystemCategory(KSButtonsLoggingSubsystem, "Home");
    return logger;
}

// This is the button's category, apart from the "LockScreen" ones above in both subsystem and
// name.
Logger& KSLogLock() {
    static Logger& logger = Logger::forSubsystemCategory(KSButtonsLoggingSubsystem, "Lock");
    return logger;
}

// Volume belongs with the buttons, while "Sound" is a category of the general subsystem.
Logger& KSLogVolume() {
    static Logger& logger = Logger::forSubsystemCategory(KSButtonsLoggingSubsystem, "Volume");
    return logger;
}
