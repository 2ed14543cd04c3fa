#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>

// The device's Wi-Fi: its enablement and the network picker's preferences.
// Made among the deferred start-up items. A registry singleton; main thread only.
class KSWiFiManager final : public Object {
public:
    static std::shared_ptr<KSWiFiManager> sharedInstance();
    static std::shared_ptr<KSWiFiManager> sharedInstanceIfExists();

    KSWiFiManager() = default;

    // The joined network, from the device's Wi-Fi link: its signal (0 while
    // joined to none), and whether it is a phone's personal hotspot.
    std::int32_t signalStrengthBars() const;
    std::int32_t signalStrengthRSSI() const;
    bool isAssociatedToNorrixHotspot() const;
};
