#pragma once

#include "foundation/Object.h"
#include "graphics/TKColor.h"

#include <memory>
#include <vector>

// An immutable colour ramp: colours at locations from 0 (the start of the
// gradient) to 1 (its end), mixed between them. Drawn by a context as a
// linear or radial gradient.
class TKGradient final : public Object {
public:
    // Locations in 0...1 (clamped), one per colour and in rising order; with
    // no locations the colours are spread evenly from 0 to 1. Requires at
    // least one colour, no absent colour, and as many locations as colours
    // when any are given.
    static std::shared_ptr<const TKGradient>
    withColorsLocations(std::vector<std::shared_ptr<const TKColor>> colors,
                        std::vector<double> locations = {});

    const std::vector<std::shared_ptr<const TKColor>>& colors() const { return _colors; }
    const std::vector<double>& locations() const { return _locations; }

private:
    TKGradient(std::vector<std::shared_ptr<const TKColor>> colors, std::vector<double> locations);

    std::vector<std::shared_ptr<const TKColor>> _colors;
    std::vector<double> _locations;
};
