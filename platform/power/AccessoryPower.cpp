/*
 * Simulates a connection that has to be opened before a power mode is accepted.
 */
#include "power/AccessoryPower.h"

#include "foundation/SingletonRegistry.h"

std::shared_ptr<AccessoryPower> AccessoryPower::sharedInstance() {
    return SharedInstance<AccessoryPower>::get([] { return std::make_shared<AccessoryPower>(); });
}

bool AccessoryPower::openConnection() {
    ++_openCount;
    // A failed attempt also closes a connection that was open, and is still counted.
    _connectionOpen = _serviceAvailable && !_refusesConnections;
    return _connectionOpen;
}

bool AccessoryPower::configurePowerMode(std::uint32_t mode) {
    if (!_connectionOpen) {
        return false;
    }
    _powerMode = mode;
    return true;
}
