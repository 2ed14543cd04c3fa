/*
 * Checks a colour ramp's stops and completes them before building the immutable gradient; the
 * private constructor makes withColorsLocations the way in.
 */
#include "graphics/TKGradient.h"

#include "foundation/InternalInconsistencyException.h"

#include <algorithm>
#include <cmath>

TKGradient::TKGradient(std::vector<std::shared_ptr<const TKColor>> colors, std::vector<double> locations)
    : _colors(std::move(colors)), _locations(std::move(locations)) {}

std::shared_ptr<const TKGradient>
TKGradient::withColorsLocations(std::vector<std::shared_ptr<const TKColor>> colors,
                                std::vector<double> locations) {
    KS_PARAMETER_ASSERT(!colors.empty());
    KS_PARAMETER_ASSERT(std::none_of(colors.begin(), colors.end(), [](const auto& color) { return !color; }));
    KS_PARAMETER_ASSERT(locations.empty() || locations.size() == colors.size());
    KS_PARAMETER_ASSERT(std::is_sorted(locations.begin(), locations.end()));
    if (locations.empty()) {
        // At least 1, so a single colour gets location 0 instead of 0 / 0. Three colours get 0,
        // 0.5 and 1.
        const double last = static_cast<double>(std::max<std::size_t>(colors.size() - 1, 1));
        for (std::size_t index = 0; index < colors.size(); ++index) {
            locations.push_back(static_cast<double>(index) / last);
        }
    }
    for (double& location : locations) {
        // NaN is handled apart because std::clamp would let it through. Clamping keeps the order:
        // -0.5, 0.5, 2 becomes 0, 0.5, 1.
        location = std::isnan(location) ? 0 : std::clamp(location, 0.0, 1.0);
    }
    return std::shared_ptr<const TKGradient>(new TKGradient(std::move(colors), std::move(locations)));
}
