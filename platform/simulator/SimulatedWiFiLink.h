#pragma once

#include "simulator/SimulatedStateSource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The Wi-Fi network the simulated device is joined to, if any.
struct SimulatedWiFiLinkState {
    bool associated = false;
    // The joined network's SSID.
    std::string networkName{};
    // The network is a phone's personal hotspot.
    bool personalHotspot = false;
    // The link's strength scaled from 0 (weakest) to 1, and the raw RSSI.
    double scaledRSSI = 0;
    std::int32_t signalStrengthRSSI = 0;

    bool operator==(const SimulatedWiFiLinkState& other) const = default;
};

// The simulated device's Wi-Fi link.
class SimulatedWiFiLink final : public SimulatedStateSource<SimulatedWiFiLink, SimulatedWiFiLinkState> {
public:
    static constexpr std::string_view kDidChangeNotification = "SimulatedWiFiLinkDidChangeNotification";
};
