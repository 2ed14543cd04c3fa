#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <optional>

// The accessory service's power requests, simulated: a process opens a
// connection to the service and asks, through it, for the power mode that
// the accessories on the device's port are given (1 normal, 3 the mode for
// a landscape video). The service may be missing, and an open may fail; the
// simulation lets tests say so. A registry singleton; main thread only.
class AccessoryPower final : public Object {
public:
    static std::shared_ptr<AccessoryPower> sharedInstance();

    // Whether the device has the service at all.
    bool isServiceAvailable() const { return _serviceAvailable; }
    // Opens a connection; false when the service is missing or refuses.
    bool openConnection();
    bool isConnectionOpen() const { return _connectionOpen; }
    // Asks for the power mode through the open connection; false without one.
    bool configurePowerMode(std::uint32_t mode);
    // The last mode asked for; none before the first request.
    std::optional<std::uint32_t> powerMode() const { return _powerMode; }
    int openCount() const { return _openCount; }

    // Simulation.
    void setServiceAvailable(bool available) { _serviceAvailable = available; }
    void setRefusesConnections(bool refuses) { _refusesConnections = refuses; }

private:
    bool _serviceAvailable = true;
    bool _refusesConnections = false;
    bool _connectionOpen = false;
    int _openCount = 0;
    std::optional<std::uint32_t> _powerMode;
};
