#pragma once

#include "foundation/Object.h"

#include <memory>
#include <set>
#include <string>

class TQBatteryDevice;

// Watches the accessory batteries and asks the status bar's host for one
// low-power alert per accessory of the watched model (by name) as it becomes
// low while connected; the accessory is alerted again only after it reported
// that it is no longer low. The battery library may report from any thread; the
// reports are handled on the main queue.
class KSBluetoothAccessoryBatteryMonitor final : public Object {
public:
    static constexpr const char* kHandlerIdentifier = "KSBluetoothAccessoryBatteryMonitor";

    // Made at start-up; starts watching.
    static std::shared_ptr<KSBluetoothAccessoryBatteryMonitor> create();

    ~KSBluetoothAccessoryBatteryMonitor() override;

    const std::set<std::string>& accessoryNamesInLowPower() const { return _accessoryNamesInLowPower; }

    std::string description() const override;

private:
    void _startWatching();

    std::set<std::string> _accessoryNamesInLowPower;

    void _popLowPowerAlertForAccessoryIfNecessary(const TQBatteryDevice& device);
};
