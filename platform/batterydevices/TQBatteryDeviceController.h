#pragma once

#include "batterydevices/TQBatteryDevice.h"

#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// The batteries connected to the device: first its own battery, which
// follows the simulated power source, then the accessory batteries that the
// simulation connects. Change handlers, registered under an identifier,
// hear of every device that changed, on a queue of the library's own (so
// never on the caller's thread); a handler registered again under the same
// identifier replaces the earlier one. A registry singleton; the device list
// may be read from any thread, the simulation runs on the main thread.
class TQBatteryDeviceController final : public Object {
public:
    using DeviceChangeHandler = std::function<void(const std::shared_ptr<const TQBatteryDevice>& device)>;

    static constexpr const char* kInternalBatteryIdentifier = "InternalBattery";
    // The product number of the one accessory model (of vendor 1) whose
    // running low the shell announces with an alert of its own.
    static constexpr int kLowPowerAlertAccessoryProductIdentifier = 0x14;

    static std::shared_ptr<TQBatteryDeviceController> sharedInstance();
    static std::shared_ptr<TQBatteryDeviceController> sharedInstanceIfExists();

    // Use sharedInstance: it also starts following the power source.
    TQBatteryDeviceController();
    ~TQBatteryDeviceController() override;

    std::vector<std::shared_ptr<const TQBatteryDevice>> connectedDevices() const;

    void addDeviceChangeHandlerWithIdentifier(DeviceChangeHandler handler, const std::string& identifier);
    void removeDeviceChangeHandlerWithIdentifier(const std::string& identifier);
    bool hasDeviceChangeHandlerWithIdentifier(const std::string& identifier) const;

    // --- Simulation (main thread)
    // Connects an accessory battery, or updates the one with its identifier.
    // An accessory cannot take the internal battery's identifier, be
    // internal or leave its identifier empty: such a state is refused and
    // the reason answered (also logged).
    std::optional<std::string> connectAccessoryDevice(const TQBatteryDevice::State& state);
    void disconnectAccessoryDeviceWithIdentifier(const std::string& identifier);

private:
    void _startFollowingPowerSource();
    void _updateInternalBattery();
    // Replaces (or adds, or with nullopt removes) the device and tells the handlers.
    void _setDevice(const std::string& identifier, std::optional<TQBatteryDevice::State> state);

    mutable std::mutex _mutex;
    std::vector<std::shared_ptr<const TQBatteryDevice>> _devices;
    std::vector<std::pair<std::string, std::shared_ptr<const DeviceChangeHandler>>> _handlers;
    std::shared_ptr<Object> _powerSourceToken;
};
