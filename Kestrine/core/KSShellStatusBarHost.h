#pragma once

#include "statusbar/KSStatusBarHost.h"

// The status bar's host in the shell: it answers from the lock screen
// manager, the main workspace's alerts, the user session, the placeholder
// controller, the home screen's UI controller, the car screen manager, the main display's scene manager and
// the assistant, each as it is now (none made); it tells voice control (made
// on first use) and raises alerts through the alert items controller. The
// backlight's readings and controls are its services' (the orientation lock
// and liquid detection as they are now; the thermal controller, the backlight
// controller and the volume control made on first use, but for the idle
// timer's reset said to need its controller made).
class KSShellStatusBarHost final : public KSStatusBarHost {
public:
    std::optional<bool> lockScreenShowsStatusBarTime() override;
    void lockUIForClockWithOptions(const KSUILockOptions& options) override;
    std::optional<std::string> signedInUserDisplayName() override;
    bool areApplicationDownloadsUsingNetwork() override;
    bool isOnAC() override;
    bool isHeadsetDocked() override;
    std::uint8_t headsetBatteryCapacity() override;
    bool shouldShowRoadlinkStatusBarItem() override;
    bool allowsMediaCommands() override;
    bool isAssistantRunningHidden() override;
    void bluetoothDeviceInitiatedVoiceControl(const std::optional<BluetoothDevice>& device) override;
    void bluetoothDeviceEndedVoiceControl(const std::optional<BluetoothDevice>& device) override;
    void activateLowPowerAlertForAccessory(const std::string& accessoryName,
                                           std::int64_t batteryLevel) override;
    bool isOrientationUserLocked() override;
    std::int64_t thermalLevel() override;
    bool isThermalInSunlight() override;
    bool showsLiquidDetectionIcon() override;
    void resetIdleTimer() override;
    void resetIdleTimerIfMade() override;
    void resetLockScreenIdleTimer() override;
    void setVolumeHUDCategoryAlwaysHidden(const std::string& category, bool hidden) override;
    float volumeStepUp() override;
    float volumeStepDown() override;
    void sendEUVolumeLimitAcknowledgementIfNecessary() override;
};
