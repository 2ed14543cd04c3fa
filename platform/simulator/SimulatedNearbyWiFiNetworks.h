#pragma once

#include "simulator/SimulatedStateSource.h"

#include <string>
#include <string_view>
#include <vector>

// One Wi-Fi network in range, and the country its access point announces
// (two letters, empty when it announces none).
struct SimulatedNearbyWiFiNetwork {
    std::string name;
    std::string countryCode;

    bool operator==(const SimulatedNearbyWiFiNetwork& other) const = default;
};

// The Wi-Fi networks a scan would find now; a scan fails while `scanFails` is set.
struct SimulatedNearbyWiFiNetworksState {
    std::vector<SimulatedNearbyWiFiNetwork> networks;
    bool scanFails = false;

    bool operator==(const SimulatedNearbyWiFiNetworksState& other) const = default;
};

// What the simulated device's Wi-Fi radio would see in a scan (set by simulation).
class SimulatedNearbyWiFiNetworks final
    : public SimulatedStateSource<SimulatedNearbyWiFiNetworks, SimulatedNearbyWiFiNetworksState> {
public:
    static constexpr std::string_view kDidChangeNotification =
        "SimulatedNearbyWiFiNetworksDidChangeNotification";
};
