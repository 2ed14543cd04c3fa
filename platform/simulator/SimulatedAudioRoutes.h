#pragma once

#include "audio/AudioRoutes.h"
#include "simulator/SimulatedStateSource.h"

// The simulated device's audio routes, set by simulation.
class SimulatedAudioRoutes final : public SimulatedStateSource<SimulatedAudioRoutes, AudioRoutes> {};
