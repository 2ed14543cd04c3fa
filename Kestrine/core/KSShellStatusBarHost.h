#pragma once

#include "statusbar/KSStatusBarHost.h"

// The status bar's host in the shell: it answers from the lock screen
// manager, the main workspace's alerts, the user session, the placeholder
// controller, the home screen's UI controller, the car screen manager, the main display's scene manager and
// the assistant, each as it is now (none made); it tells voice control (made
// on first use) and raises alerts through the alert items controller.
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
};
