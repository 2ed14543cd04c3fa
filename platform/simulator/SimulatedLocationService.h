#pragma once

#include "location/LocationService.h"
#include "simulator/SimulatedStateSource.h"

// The simulated device's location service, set by simulation.
class SimulatedLocationService final
    : public SimulatedStateSource<SimulatedLocationService, LocationService> {};
