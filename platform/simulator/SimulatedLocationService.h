#pragma once

#include "simulator/SimulatedStateSource.h"

#include <cstdint>

// The location icon the simulated device's location service wants in the
// status bar: 0 none; otherwise bit 0 picks which of its two icons.
struct SimulatedLocationServiceState {
    std::int32_t statusBarIconState = 0;

    bool operator==(const SimulatedLocationServiceState& other) const = default;
};

// The simulated device's location service.
class SimulatedLocationService final
    : public SimulatedStateSource<SimulatedLocationService, SimulatedLocationServiceState> {
public:
    static constexpr std::string_view kDidChangeNotification = "SimulatedLocationServiceDidChangeNotification";
};
