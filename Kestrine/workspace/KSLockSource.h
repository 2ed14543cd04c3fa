#pragma once

#include <cstdint>
#include <optional>

// Why the UI is asked to lock. The values are the numbers the lock-screen
// manager has always logged; a source that is not relockable and does not
// always lock locks only when the request forces it.
enum class KSLockSource : std::int32_t {
    LockButton = 1,
    Keyboard = 2,
    // The cover accessory was closed.
    Cover = 3,
    // The notification centre, for an action that needs the UI unlocked.
    NotificationCenter = 4,
    LiftToWake = 5,
    // The UI controller restoring its content, a reset or a restore.
    ResetOrRestore = 6,
    // The car screen's relock alert.
    Corvid = 7,
    // The plug-in user agent.
    Plugin = 8,
    // The end of a call, the passcode's emergency call, a remote alert that locks as it goes.
    AfterCall = 9,
    // A clock notification that stops the audio and locks the device.
    Clock = 10,
    // The backlight's auto-lock: the idle timer and the cover pages' idle expiry.
    IdleTimer = 11,
    // The start-up transitions and the end of the setup application's launch.
    Startup = 12,
    Logout = 13,
    // Authentication lost, the key bag locked, a workspace transaction's failed coherency check.
    AuthenticationLost = 15,
    // The thermal warning.
    Thermal = 16,
    DeviceBlocked = 17,
    LostMode = 18,
    RemoteLock = 19,
};

// Who asks for the UI to unlock (or the screen to wake). The values are those
// of the unlock requests and of the names and backlight sources the platform
// gives them.
enum class KSUnlockSource : std::int32_t {
    // An unlock request that names no source.
    None = 0,
    LockButton = 1,
    // A keyboard key-down, or a keyboard latched to the case.
    Keyboard = 2,
    // The cover accessory was opened.
    Cover = 3,
    // Widget and notification-centre actions that need the UI unlocked.
    NotificationCenter = 4,
    LiftToWake = 5,
    ResetOrRestore = 6,
    // The car screen's connection prompt.
    Corvid = 7,
    // The plug-in user agent's undim.
    Plugin = 8,
    // An unlock for the workspace, and the in-call alerts.
    Workspace = 9,
    // The notification screen, the locked modal alert items and notification actions.
    Notification = 10,
    HomeButton = 11,
    VolumeButtons = 12,
    // The ringer and rotation-lock HUDs.
    SideSwitch = 13,
    // A successful passcode attempt, and the lock screen's own unlocks (slide-up, actions).
    Passcode = 14,
    Assistant = 15,
    // The workspace's unlock to open an application.
    AppUnlock = 16,
    // A daemon's undim or unlock request.
    DaemonRequest = 17,
    // A process's request to unlock with the passcode, and a remote unlock.
    DaemonRequestWithPasscode = 19,
    // The power adapter changed, or an unsupported charging accessory was connected.
    ChargingAccessory = 20,
    // The external charging accessories changed.
    ExternalChargingAccessory = 21,
    // A successful fingerprint attempt.
    Tessel = 22,
    // Device-unlock requests of the application object, the control centre, the status bar
    // and the lock screen's slide-up.
    DeviceUnlockRequest = 23,
};

// The numbers the sources are logged, stored and sent as.
constexpr std::int32_t KSLockSourceValue(KSLockSource source) {
    return static_cast<std::int32_t>(source);
}
constexpr std::int32_t KSUnlockSourceValue(KSUnlockSource source) {
    return static_cast<std::int32_t>(source);
}

// The source an unlock request's number stands for; an unknown number is
// refused with a log line (nothing).
std::optional<KSUnlockSource> KSUnlockSourceFromValue(std::int32_t value);

// The backlight change source that stands for an unlock source.
std::int64_t KSBacklightChangeSourceForUnlockSource(KSUnlockSource source);
