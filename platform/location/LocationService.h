#pragma once

#include "foundation/PlatformStateService.h"

#include <cstdint>
#include <string_view>

// The location icon the device's location service wants in the status bar:
// 0 none; otherwise bit 0 picks which of its two icons.
struct LocationServiceState {
    std::int32_t statusBarIconState = 0;

    bool operator==(const LocationServiceState& other) const = default;
};

// The device's location service. Without an installed implementation it
// wants no icon.
class LocationService : public PlatformStateService<LocationService, LocationServiceState> {
public:
    static constexpr std::string_view kDidChangeNotification = "LocationServiceDidChangeNotification";
};
