#pragma once

#include "bluetooth/BluetoothRadio.h"

#include <cstdint>
#include <optional>
#include <string>

struct KSUILockOptions;

// What the status bar asks of the shell above it: the lock screen (whether it
// shows the bar's time, locking for an alarm), the signed-in user, the
// downloads of the home screen's placeholders, the home screen's power
// readings, the car connection, the main display's policy on media commands,
// the assistant and voice control, the alert of an accessory that runs low,
// and the backlight's readings and controls (the rotation lock, the thermal
// state, liquid detection, the idle timers and the volume control); whether
// the lock screen covers the shell it asks of KSModelsHost, whether a login
// session runs of KSLoginSessionState. Without a host no user is signed in, no
// download uses the network, the device is not on AC power and has no headset
// docked, no car shows, media commands are allowed, the assistant does not
// run, nothing is locked, hot or wet, a volume step changes nothing, and a
// lock request, a voice-control device, an idle timer's reset or an alert does
// nothing.
class KSStatusBarHost {
public:
    virtual ~KSStatusBarHost() = default;

    // While the UI is locked and the lock screen is the main workspace's active
    // alert: whether it shows the status bar's time. None otherwise.
    virtual std::optional<bool> lockScreenShowsStatusBarTime() { return std::nullopt; }
    // Locks the UI for a clock alert that locks the device, with the lock options given.
    virtual void lockUIForClockWithOptions(const KSUILockOptions& /*options*/) {}

    // Whether the user session is the login session of a shared device.
    // On a device of several users, the signed-in user's name ("given
    // family"); none without a signed-in user or on a device of one user.
    virtual std::optional<std::string> signedInUserDisplayName() { return std::nullopt; }

    // Whether the downloads of the home screen's placeholders use the network.
    virtual bool areApplicationDownloadsUsingNetwork() { return false; }
    // The home screen's power readings, as it last read them (none before its
    // controller is made): whether the device runs on AC power, and a docked
    // headset with its battery level in percent.
    virtual bool isOnAC() { return false; }
    virtual bool isHeadsetDocked() { return false; }
    virtual std::uint8_t headsetBatteryCapacity() { return 0; }
    // Whether the phone's status bar shows the car connection.
    virtual bool shouldShowRoadlinkStatusBarItem() { return false; }
    // Whether the main display's policy lets media commands through.
    virtual bool allowsMediaCommands() { return true; }

    // Whether the assistant runs without showing (on the main screen).
    virtual bool isAssistantRunningHidden() { return false; }
    // A Bluetooth device began or ended voice control (the device as paired,
    // none when it is no longer paired).
    virtual void bluetoothDeviceInitiatedVoiceControl(const std::optional<BluetoothDevice>&) {}
    virtual void bluetoothDeviceEndedVoiceControl(const std::optional<BluetoothDevice>&) {}

    // Raises the alert that the accessory runs low, at `batteryLevel` percent.
    virtual void activateLowPowerAlertForAccessory(const std::string& /*accessoryName*/,
                                                   std::int64_t /*batteryLevel*/) {}

    // The backlight's readings: the user's rotation lock (false before the
    // orientation lock manager is made), the thermal controller's level (-2 to
    // 4, 0 when normal) and sunlight, and whether the liquid-detected icon
    // shows (false before its manager is made).
    virtual bool isOrientationUserLocked() { return false; }
    virtual std::int64_t thermalLevel() { return 0; }
    virtual bool isThermalInSunlight() { return false; }
    virtual bool showsLiquidDetectionIcon() { return false; }
    // The backlight controller's idle timer reset (the controller made if need
    // be, or only when it is made) and the locked screen's idle timer reset.
    virtual void resetIdleTimer() {}
    virtual void resetIdleTimerIfMade() {}
    virtual void resetLockScreenIdleTimer() {}
    // The volume control: a category whose volume changes never show the HUD,
    // its steps up and down (0 to 1), and the acknowledgement of the volume
    // limit where the law asks for one.
    virtual void setVolumeHUDCategoryAlwaysHidden(const std::string& /*category*/, bool /*hidden*/) {}
    virtual float volumeStepUp() { return 0; }
    virtual float volumeStepDown() { return 0; }
    virtual void sendEUVolumeLimitAcknowledgementIfNecessary() {}
};
