#pragma once

#include "bluetooth/BluetoothRadio.h"

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct AudioRoute;

// Posted in process, on the main thread, when the paired devices or their
// batteries change, when a battery changes, and when the connections change.
inline constexpr std::string_view KSBluetoothBatteryAvailabilityChangedNotification =
    "KSBluetoothBatteryAvailabilityChangedNotification";
inline constexpr std::string_view KSBluetoothBatteryLevelChangedNotification =
    "KSBluetoothBatteryLevelChangedNotification";
inline constexpr std::string_view KSBluetoothConnectionChangedNotification =
    "KSBluetoothConnectionChangedNotification";

// The paired Bluetooth devices and their state for the status bar and the
// data connection. Knows nothing until it starts watching, among the
// deferred start-up items on devices with Bluetooth; from then on it keeps
// the radio's paired devices, tells a change of connections from a change of
// batteries alone, posts its notifications, and hands the voice commands of
// hands-free devices to voice control. A registry singleton; main
// thread only.
class KSBluetoothController final : public Object {
public:
    // A connected service of a device: sharing this device's connection.
    static constexpr std::uint32_t kTetheringService = 0x1000;

    static std::shared_ptr<KSBluetoothController> create();

    KSBluetoothController() = default;
    ~KSBluetoothController() override;

    // Takes the paired devices and follows the radio; starting again starts afresh.
    void startWatchingForDevices();
    // Forgets the devices and stops following the radio.
    void stopWatchingForDevices();
    bool isWatchingForDevices() const { return _devices.has_value(); }
    // The devices as last heard of; none while not watching.
    const std::optional<std::vector<BluetoothDevice>>& devices() const { return _devices; }

    // The first connected device that reports its battery, or nullptr.
    const BluetoothDevice* firstBTDeviceToReportBatteryLevel() const;
    // A docked headset reports its battery first.
    bool canReportBatteryLevel() const;
    // The docked headset's level, else that device's, in percent; 0 without one.
    std::int32_t batteryLevel() const;
    // The first device the route leads to, or nullptr.
    const BluetoothDevice* deviceForAudioRoute(const AudioRoute& route) const;
    // A device shares this device's connection; worked out at each change
    // of connections, so false until the first.
    bool tetheringConnected() const { return _tetheringConnected; }

    void connectionChanged();
    void batteryChanged();
    void noteDevicesChanged();
    void updateBattery();

private:
    void _radioDidChange();
    // A hands-free device began or ended its voice command: voice control hears of it.
    void _voiceCommandDeviceDidChange(const std::string& address);
    void _updateTetheringConnected();

    std::optional<std::vector<BluetoothDevice>> _devices;
    bool _radioConnected = false;
    bool _tetheringConnected = false;
    std::string _voiceCommandDeviceAddress;
};
