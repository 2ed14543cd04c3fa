#pragma once

#include "simulator/SimulatedStateSource.h"
#include "wifi/WiFiLink.h"

// The simulated device's Wi-Fi link, set by simulation.
class SimulatedWiFiLink final : public SimulatedStateSource<SimulatedWiFiLink, WiFiLink> {};
