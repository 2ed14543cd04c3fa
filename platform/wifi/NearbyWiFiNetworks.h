#pragma once

#include "foundation/PlatformStateService.h"

#include <string>
#include <string_view>
#include <vector>

// One Wi-Fi network in range, and the country its access point announces
// (two letters, empty when it announces none).
struct NearbyWiFiNetwork {
    std::string name;
    std::string countryCode;

    bool operator==(const NearbyWiFiNetwork& other) const = default;
};

// The Wi-Fi networks a scan would find now; a scan fails while `scanFails` is set.
struct NearbyWiFiNetworksState {
    std::vector<NearbyWiFiNetwork> networks;
    bool scanFails = false;

    bool operator==(const NearbyWiFiNetworksState& other) const = default;
};

// What the device's Wi-Fi radio would see in a scan. Without an installed
// implementation a scan finds nothing.
class NearbyWiFiNetworks : public PlatformStateService<NearbyWiFiNetworks, NearbyWiFiNetworksState> {
public:
    static constexpr std::string_view kDidChangeNotification = "NearbyWiFiNetworksDidChangeNotification";
};
