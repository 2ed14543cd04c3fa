#pragma once

#include "foundation/Object.h"

#include <cstdint>

// What the connected car reports about itself. Main thread only.
class RLVehicleInformation final : public Object {
public:
    enum AmbientBrightness : std::int64_t { Unknown = 0, Day = 1, Night = 2 };

    // The car's current light: made with the value simulation last set.
    RLVehicleInformation();

    std::int64_t ambientBrightness() const { return _ambientBrightness; }

    // Simulation: the light reported by vehicle information made from now on.
    static void setCurrentAmbientBrightness(std::int64_t brightness);

private:
    std::int64_t _ambientBrightness;
};
