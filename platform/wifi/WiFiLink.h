#pragma once

#include "foundation/PlatformStateService.h"

#include <cstdint>
#include <string>
#include <string_view>

// The Wi-Fi network the device is joined to, if any.
struct WiFiLinkState {
    bool associated = false;
    // The joined network's SSID.
    std::string networkName{};
    // The network is a phone's personal hotspot.
    bool personalHotspot = false;
    // The link's strength scaled from 0 (weakest) to 1, and the raw RSSI.
    double scaledRSSI = 0;
    std::int32_t signalStrengthRSSI = 0;

    bool operator==(const WiFiLinkState& other) const = default;
};

// The device's Wi-Fi link, which the Wi-Fi service reports to its clients.
// Without an installed implementation the device is joined to nothing.
class WiFiLink : public PlatformStateService<WiFiLink, WiFiLinkState> {
public:
    static constexpr std::string_view kDidChangeNotification = "WiFiLinkDidChangeNotification";
};
