#pragma once

#include "alerts/KSAlertItem.h"

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

class TQBatteryDevice;

// Tells the user that an accessory of the one watched model runs low: its
// name and its charge, with a close button when the device is not locked.
// Never unlocks the screen.
class KSBluetoothAccessoryLowPowerAlertItem final : public KSAlertItem {
public:
    KSBluetoothAccessoryLowPowerAlertItem(std::string accessoryName, std::int64_t batteryLevel);

    const std::string& accessoryName() const { return _accessoryName; }
    std::int64_t batteryLevel() const { return _batteryLevel; }

    std::string alertTitle() const override;
    std::string alertMessage() const override;
    void configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) override;
    bool unlocksScreen() const override { return false; }

private:
    std::int64_t _batteryLevel;
    std::string _accessoryName;
};

// Watches the accessory batteries and raises one low-power alert per
// accessory of the watched model (by name) as it becomes low while
// connected; the accessory is alerted again only after it reported that it
// is no longer low. The battery library may report from any thread; the
// reports are handled on the main queue.
class KSBluetoothAccessoryBatteryMonitor final : public Object {
public:
    static constexpr const char* kHandlerIdentifier = "KSBluetoothAccessoryBatteryMonitor";

    // Made at start-up; starts watching.
    static std::shared_ptr<KSBluetoothAccessoryBatteryMonitor> sharedInstance();
    static std::shared_ptr<KSBluetoothAccessoryBatteryMonitor> sharedInstanceIfExists();

    ~KSBluetoothAccessoryBatteryMonitor() override;

    const std::set<std::string>& accessoryNamesInLowPower() const { return _accessoryNamesInLowPower; }
    void _popLowPowerAlertForAccessoryIfNecessary(const TQBatteryDevice& device);

    std::string description() const override;

private:
    void _startWatching();

    std::set<std::string> _accessoryNamesInLowPower;
};
