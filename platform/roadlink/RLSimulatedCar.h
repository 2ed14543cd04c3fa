#pragma once

#include "roadlink/RLCarDevice.h"

#include "graphics/Geometry.h"

#include <memory>

class WKSDisplay;

// A car that tests and the control channel plug in: its device record
// becomes current, then its display connects as the scene host's car display.
// Unplugging disconnects the display, then drops the device. Main thread only.
class RLSimulatedCar final {
public:
    static constexpr Size kDefaultSize{800, 480};

    // The new car display; nullptr (nothing changed) when a car display is
    // already connected or the display manager refuses the size.
    static std::shared_ptr<WKSDisplay> plugIn(const Size& size = kDefaultSize,
                                              RLCarDevice::Description description = {});
    // NO when no car display is connected.
    static bool unplug();
};
