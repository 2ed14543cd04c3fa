#pragma once

#include "simulator/SimulatedStateSource.h"

#include <cstdint>
#include <memory>
#include <string_view>

// The Wi-Fi network the simulated device is joined to, if any.
struct SimulatedWiFiLinkState {
    bool associated = false;
    // The network is a phone's personal hotspot.
    bool personalHotspot = false;
    std::int32_t signalStrengthBars = 0;
    std::int32_t signalStrengthRSSI = 0;

    bool operator==(const SimulatedWiFiLinkState& other) const = default;
};

// The simulated device's Wi-Fi link.
class SimulatedWiFiLink final : public SimulatedStateSource<SimulatedWiFiLink, SimulatedWiFiLinkState> {
public:
    static constexpr std::string_view kDidChangeNotification = "SimulatedWiFiLinkDidChangeNotification";
};
