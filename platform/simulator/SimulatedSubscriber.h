#pragma once

#include "simulator/SimulatedStateSource.h"

#include <string>
#include <string_view>

// The cellular provider of the identification module in the device: its
// name and its two-letter ISO country code (lower case, "fr"), both empty
// without one.
struct SimulatedSubscriberState {
    std::string carrierName;
    std::string isoCountryCode;

    bool operator==(const SimulatedSubscriberState& other) const = default;
};

// The simulated device's subscriber (set by simulation).
class SimulatedSubscriber final : public SimulatedStateSource<SimulatedSubscriber, SimulatedSubscriberState> {
public:
    static constexpr std::string_view kDidChangeNotification = "SimulatedSubscriberDidChangeNotification";
};
