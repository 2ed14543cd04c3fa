#pragma once

#include "simulator/SimulatedStateSource.h"

#include <string>
#include <vector>

// A route the simulated device's audio can be sent along.
struct SimulatedAudioRoute {
    // Unique among the routes; a Bluetooth route's begins with its device's address.
    std::string uid = {};
    bool wireless = false;
    // Audio goes this way now, here or on the paired device.
    bool picked = false;
    bool pickedOnPairedDevice = false;

    // Whether the route leads to the device of that address.
    bool matchesUID(const std::string& address) const { return !address.empty() && uid.starts_with(address); }

    bool operator==(const SimulatedAudioRoute& other) const = default;
};

struct SimulatedAudioRoutesState {
    // The routes the user can pick, in the audio system's order.
    std::vector<SimulatedAudioRoute> pickableRoutes = {};

    bool operator==(const SimulatedAudioRoutesState& other) const = default;
};

// The simulated device's audio routes; a change of the pickable or the
// picked routes posts the change notification.
class SimulatedAudioRoutes final : public SimulatedStateSource<SimulatedAudioRoutes, SimulatedAudioRoutesState> {
public:
    static constexpr std::string_view kDidChangeNotification = "SimulatedAudioRoutesDidChangeNotification";
};
