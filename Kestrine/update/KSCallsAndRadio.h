#pragma once

#include <cstdint>

// What software updates and restores ask of the phone: the calls in progress
// (an update waits until they end; a restore ends them) and the radio (a
// restore takes the phone off the network, the reboot after it puts it back).
// The telephony manager is it and makes itself current when it is made.
class KSCallsAndRadio {
public:
    virtual ~KSCallsAndRadio() = default;

    virtual std::uint32_t callCount() const = 0;
    virtual void disconnectAllCalls() = 0;
    virtual bool isInAirplaneMode() = 0;
    virtual void setIsInAirplaneMode(bool enabled) = 0;
    virtual void setNetworkRegistrationEnabled(bool enabled) = 0;
};
