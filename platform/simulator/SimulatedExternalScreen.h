#pragma once

#include "simulator/SimulatedStateSource.h"

// The screen the simulated device's picture also goes to, if any.
enum class SimulatedExternalScreenType {
    None,
    Wired,
    // A wireless display: the screen is shared.
    WirelessDisplay,
};

struct SimulatedExternalScreenState {
    SimulatedExternalScreenType type = SimulatedExternalScreenType::None;

    bool operator==(const SimulatedExternalScreenState& other) const = default;
};

// The simulated device's external screen, as its audio and video routing reports it.
class SimulatedExternalScreen final : public SimulatedStateSource<SimulatedExternalScreen, SimulatedExternalScreenState> {
public:
    static constexpr std::string_view kDidChangeNotification = "SimulatedExternalScreenDidChangeNotification";
};
