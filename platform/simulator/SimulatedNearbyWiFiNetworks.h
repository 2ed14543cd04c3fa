#pragma once

#include "simulator/SimulatedStateSource.h"
#include "wifi/NearbyWiFiNetworks.h"

// What the simulated device's Wi-Fi radio would see in a scan, set by simulation.
class SimulatedNearbyWiFiNetworks final
    : public SimulatedStateSource<SimulatedNearbyWiFiNetworks, NearbyWiFiNetworks> {};
