#pragma once

#include "display/ExternalScreen.h"
#include "simulator/SimulatedStateSource.h"

// The simulated device's external screen, set by simulation.
class SimulatedExternalScreen final : public SimulatedStateSource<SimulatedExternalScreen, ExternalScreen> {};
