#pragma once

#include "simulator/SimulatedStateSource.h"
#include "telephony/Subscriber.h"

// The simulated device's subscriber, set by simulation.
class SimulatedSubscriber final : public SimulatedStateSource<SimulatedSubscriber, Subscriber> {};
