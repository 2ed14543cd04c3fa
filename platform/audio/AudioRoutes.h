#pragma once

#include "foundation/PlatformStateService.h"

#include <string>
#include <string_view>
#include <vector>

// A route the device's audio can be sent along.
struct AudioRoute {
    // Unique among the routes; a Bluetooth route's begins with its device's address.
    std::string uid = {};
    bool wireless = false;
    // Audio goes this way now, here or on the paired device.
    bool picked = false;
    bool pickedOnPairedDevice = false;

    // Whether the route leads to the device of that address.
    bool matchesUID(const std::string& address) const { return !address.empty() && uid.starts_with(address); }

    bool operator==(const AudioRoute& other) const = default;
};

struct AudioRoutesState {
    // The routes the user can pick, in the audio system's order.
    std::vector<AudioRoute> pickableRoutes = {};

    bool operator==(const AudioRoutesState& other) const = default;
};

// The device's audio routes; a change of the pickable or the picked routes
// posts the change notification. Without an installed implementation there
// is no route to pick.
class AudioRoutes : public PlatformStateService<AudioRoutes, AudioRoutesState> {
public:
    static constexpr std::string_view kDidChangeNotification = "AudioRoutesDidChangeNotification";
};
